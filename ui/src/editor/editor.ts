// One CodeMirror state per document, and a view of it while it is shown. Every setting that may
// change while the document lives sits in a compartment of its own, so a preference, a language
// or the checker is swapped in place without touching the text, the selection or the undo history.
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import {
  bracketMatching,
  defaultHighlightStyle,
  foldGutter,
  foldKeymap,
  indentOnInput,
  indentUnit,
  syntaxHighlighting,
} from "@codemirror/language";
import { highlightSelectionMatches, search, searchKeymap } from "@codemirror/search";
import {
  Compartment,
  EditorState,
  type Extension,
  Text,
  type TransactionSpec,
} from "@codemirror/state";
import { oneDark } from "@codemirror/theme-one-dark";
import {
  EditorView,
  type KeyBinding,
  crosshairCursor,
  drawSelection,
  dropCursor,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  highlightTrailingWhitespace,
  highlightWhitespace,
  keymap,
  lineNumbers,
  rectangularSelection,
} from "@codemirror/view";
import { INDENT_WIDTH_RANGE } from "../commands/settings";
import { languageById } from "../languages";
import { type Prefs, clamp, editorFontFamily, editorFontPx } from "../prefs";
import { LINT_PHRASES } from "./lintPhrases";
import type { IndentSetting } from "./indent";
import { caretBlink } from "./caretBlink";

/**
 * What the settings below act on: a view, or a document's editor that keeps its state while
 * its view is gone.
 */
export interface EditorTarget {
  readonly state: EditorState;
  dispatch(...specs: TransactionSpec[]): void;
}

export interface EditorOptions {
  prefs: Prefs;
  dark: boolean;
  indent: IndentSetting;
  /** The window's key bindings, shared by all its views; they win over the library's keys. */
  keys: readonly KeyBinding[];
  /** The id of the language to colour the text with ("plain" for none). */
  language: string;
  onUpdate: (view: EditorView, docChanged: boolean) => void;
  /** A change was not applied: it would have made the text longer than MAX_EDITOR_CHARS. */
  onTooLong: () => void;
}

/**
 * The longest text an editor holds, in UTF-16 code units. The library's view takes 10^9 for a
 * position beyond any text, so a longer text would never finish its first layout and would hold
 * the page for good; a change that would make a text longer than this is not applied.
 */
export const MAX_EDITOR_CHARS = 900_000_000;

const lengthLimit = (refused: () => void) =>
  EditorState.transactionFilter.of((tr) => {
    if (!tr.docChanged || tr.newDoc.length <= MAX_EDITOR_CHARS || tr.newDoc.length <= tr.startState.doc.length) {
      return tr;
    }
    refused();
    return [];
  });

export const languageCompartment = new Compartment();
const themeCompartment = new Compartment();
const fontCompartment = new Compartment();
const wrapCompartment = new Compartment();
const lineNumbersCompartment = new Compartment();
const highlightLineCompartment = new Compartment();
const whitespaceCompartment = new Compartment();
const indentCompartment = new Compartment();
export const checkerCompartment = new Compartment();

const EDITOR_PHRASES: Readonly<Record<string, string>> = {
  Find: "Rechercher",
  Replace: "Remplacer",
  next: "suivant",
  previous: "précédent",
  all: "tout",
  "match case": "respecter la casse",
  "by word": "mot entier",
  regexp: "expression régulière",
  replace: "remplacer",
  "replace all": "tout remplacer",
  close: "fermer",
  "current match": "occurrence actuelle",
  "replaced $ matches": "$ occurrences remplacées",
  "replaced match on line $": "occurrence remplacée à la ligne $",
  "on line": "à la ligne",
  "Go to line": "Aller à la ligne",
  go: "aller",
  "Control character": "Caractère de contrôle",
  "Folded lines": "Lignes repliées",
  "Unfolded lines": "Lignes dépliées",
  "folded code": "code replié",
  unfold: "déplier",
  "Fold line": "Replier",
  "Unfold line": "Déplier",
  "Selection deleted": "Sélection supprimée",
  to: "à",
};

const gutterBorder = { borderRight: "1px solid var(--border)" };

const lightTheme: Extension = EditorView.theme(
  {
    "&": { backgroundColor: "var(--editor-bg)", color: "var(--editor-fg)" },
    ".cm-gutters": {
      backgroundColor: "var(--gutter-bg)",
      color: "var(--gutter-fg)",
      ...gutterBorder,
    },
    ".cm-activeLine, .cm-activeLineGutter": { backgroundColor: "var(--active-line)" },
  },
  { dark: false },
);

const darkTheme: Extension = [
  oneDark,
  EditorView.theme({ ".cm-gutters": gutterBorder }, { dark: true }),
];

const lightExtension: Extension = [
  lightTheme,
  syntaxHighlighting(defaultHighlightStyle, { fallback: true }),
];

function themeExtension(dark: boolean): Extension {
  return dark ? darkTheme : lightExtension;
}

// Each theme adds its own rules to the page's style sheet for as long as the page lives, so
// the window's editors share the theme of their common font instead of making one apiece on
// every creation and every change of the preferences.
let lastFont: { family: string; px: number; theme: Extension } | null = null;

function fontTheme(prefs: Prefs): Extension {
  const family = editorFontFamily(prefs);
  const px = editorFontPx(prefs);
  if (lastFont === null || lastFont.family !== family || lastFont.px !== px) {
    const theme = EditorView.theme({
      "&": { fontSize: `${px}px` },
      ".cm-content, .cm-gutters, .cm-search input": { fontFamily: family },
      ".cm-scroller": { fontFamily: family, lineHeight: "1.45" },
    });
    lastFont = { family, px, theme };
  }
  return lastFont.theme;
}

function indentExtension(indent: IndentSetting): Extension {
  const width = clamp(indent.width, INDENT_WIDTH_RANGE.min, INDENT_WIDTH_RANGE.max);
  return [
    EditorState.tabSize.of(width),
    indentUnit.of(indent.tabs ? "\t" : " ".repeat(width)),
  ];
}

const wrapContent = (prefs: Prefs): Extension => (prefs.wrap ? EditorView.lineWrapping : []);
const gutterContent = (prefs: Prefs): Extension =>
  prefs.lineNumbers ? [lineNumbers(), foldGutter()] : [];
const activeLineContent = (prefs: Prefs): Extension =>
  prefs.highlightLine ? [highlightActiveLine(), highlightActiveLineGutter()] : [];
const whitespaceContent = (prefs: Prefs): Extension =>
  prefs.showWhitespace ? [highlightWhitespace(), highlightTrailingWhitespace()] : [];

/**
 * A document's first state, every extension of its views included: a view is made of it only
 * when the document is shown. Its colouring is in it when the language is loaded already;
 * `colourWhenLoaded` brings it otherwise.
 */
export function createEditorState(text: string, options: EditorOptions): EditorState {
  const { prefs } = options;
  return EditorState.create({
    doc: docOf(text),
    extensions: [
      EditorState.phrases.of({ ...EDITOR_PHRASES, ...LINT_PHRASES }),
      lengthLimit(options.onTooLong),
      keymap.of([...options.keys]),
      lineNumbersCompartment.of(gutterContent(prefs)),
      highlightLineCompartment.of(activeLineContent(prefs)),
      whitespaceCompartment.of(whitespaceContent(prefs)),
      highlightSpecialChars(),
      history(),
      drawSelection(),
      caretBlink,
      dropCursor(),
      EditorState.allowMultipleSelections.of(true),
      indentOnInput(),
      bracketMatching(),
      rectangularSelection(),
      crosshairCursor(),
      highlightSelectionMatches(),
      search({ top: true }),
      keymap.of([...searchKeymap, ...historyKeymap, ...foldKeymap, ...defaultKeymap, indentWithTab]),
      languageCompartment.of(loadedLanguage(options.language) ?? []),
      themeCompartment.of(themeExtension(options.dark)),
      fontCompartment.of(fontTheme(prefs)),
      wrapCompartment.of(wrapContent(prefs)),
      indentCompartment.of(indentExtension(options.indent)),
      checkerCompartment.of([]),
      EditorView.updateListener.of((update) => {
        if (update.docChanged || update.selectionSet || update.focusChanged) {
          options.onUpdate(update.view, update.docChanged);
        }
      }),
      EditorView.contentAttributes.of({
        spellcheck: "false",
        autocorrect: "off",
        autocapitalize: "off",
      }),
    ],
  });
}

/** Applies changed preferences or theme to a live view in one transaction. */
export function reconfigureEditor(editor: EditorTarget, prefs: Prefs, dark: boolean): void {
  editor.dispatch({
    effects: [
      themeCompartment.reconfigure(themeExtension(dark)),
      fontCompartment.reconfigure(fontTheme(prefs)),
      wrapCompartment.reconfigure(wrapContent(prefs)),
      lineNumbersCompartment.reconfigure(gutterContent(prefs)),
      highlightLineCompartment.reconfigure(activeLineContent(prefs)),
      whitespaceCompartment.reconfigure(whitespaceContent(prefs)),
    ],
  });
}

export function setChecker(editor: EditorTarget, linter?: Extension | null): void {
  editor.dispatch({ effects: checkerCompartment.reconfigure(linter ?? []) });
}

export function setIndent(editor: EditorTarget, indent: IndentSetting): void {
  editor.dispatch({ effects: indentCompartment.reconfigure(indentExtension(indent)) });
}

// The colourings loaded so far, by language id. A document in one of them starts with it in
// its first state: installed by a reconfiguration, even one before the first frame, it would
// have the view update a second time, its plugins remade and the lines on screen drawn again.
const loadedLanguages = new Map<string, Extension>();

function loadedLanguage(id: string): Extension | undefined {
  const entry = languageById(id);
  return entry.load ? loadedLanguages.get(entry.id) : [];
}

async function loadLanguage(id: string): Promise<Extension> {
  const loaded = loadedLanguage(id);
  if (loaded !== undefined) return loaded;
  const entry = languageById(id);
  const support = (await entry.load?.()) ?? [];
  loadedLanguages.set(entry.id, support);
  return support;
}

/** Installs the language's colouring once loaded, when the editor's first state could not have it. */
export function colourWhenLoaded(editor: EditorTarget, id: string): void {
  if (loadedLanguage(id) === undefined) void setLanguage(editor, id);
}

// The language last asked for each editor: a slower, older load must not overwrite a newer choice.
const wantedLanguage = new WeakMap<EditorTarget, string>();
const retired = new WeakSet<EditorTarget>();

/** Loads the language's colouring and installs it, unless another was asked for meanwhile. */
export async function setLanguage(editor: EditorTarget, id: string): Promise<void> {
  wantedLanguage.set(editor, id);
  let support: Extension = [];
  try {
    support = await loadLanguage(id);
  } catch (error) {
    console.warn("langage", id, error);
  }
  if (wantedLanguage.get(editor) !== id || retired.has(editor)) return;
  editor.dispatch({ effects: languageCompartment.reconfigure(support) });
}

/** Destroys an editor for good; a language still loading for it is then dropped. */
export function destroyEditor(editor: EditorTarget & { destroy(): void }): void {
  retired.add(editor);
  editor.destroy();
}

/**
 * Replaces the whole text as one ordinary, undoable change, keeping the cursor's line and
 * column (clamped to the line) and, in a view, the scroll offset.
 */
export function replaceKeepingCursor(editor: EditorTarget, text: string): void {
  const { state } = editor;
  const head = state.selection.main.head;
  const line = state.doc.lineAt(head);
  const column = head - line.from;
  const scroller = editor instanceof EditorView ? editor.scrollDOM : null;
  const scrollTop = scroller?.scrollTop ?? 0;
  editor.dispatch({ changes: { from: 0, to: state.doc.length, insert: docOf(text) } });
  const doc = editor.state.doc;
  const target = doc.line(Math.min(line.number, doc.lines));
  editor.dispatch({ selection: { anchor: Math.min(target.from + column, target.to) } });
  if (scroller) scroller.scrollTop = scrollTop;
}

/**
 * The text as one string, joined once. The library's toString builds it piece by piece, which
 * the engine then has to flatten again the first time the string is read as a whole.
 */
export function textOf(doc: Text): string {
  return doc.toJSON().join("\n");
}

/**
 * The text as the editor's document, cut into lines at any of the three line ends as the library
 * itself would. A text without a carriage return is cut at its line feeds alone, which the engine
 * does about twice as fast: milliseconds on a big file's way to its first frame.
 */
export function docOf(text: string): Text {
  return Text.of(text.split(text.includes("\r") ? /\r\n?|\n/ : "\n"));
}

export function sameDoc(a: Text, b: Text): boolean {
  return a === b || (a.length === b.length && a.eq(b));
}
