// Every user action of a window is a command id handed to one function: it drops unwanted
// repeats, keeps commands away from an open dialog, and carries the id out. What each id does,
// and how the guards treat it, is one row of the action table in `createRunCommand`.
import {
  copyLineDown,
  deleteLine,
  moveLineDown,
  moveLineUp,
  redo,
  selectAll,
  toggleComment,
  undo,
} from "@codemirror/commands";
import {
  closeSearchPanel,
  findNext,
  findPrevious,
  getSearchQuery,
  gotoLine,
  openSearchPanel,
  searchPanelOpen,
  selectMatches,
  selectSelectionMatches,
} from "@codemirror/search";
import type { EditorView } from "@codemirror/view";
import { toAppError } from "../backend";
import { type ParsedId, parseCommandId } from "../commands/ids";
import { DISPLAY_SWITCHES, type DisplaySwitch, type Theme } from "../commands/settings";
import { type Doc, indentWidthOf, metaKey } from "../documents/doc";
import { openPath, showOpenDialog } from "../documents/open";
import { printDoc } from "../documents/print";
import { reloadDoc } from "../documents/reload";
import { closeDoc, closeThisWindow, quitApp } from "../documents/close";
import { newWindow, openInWriter } from "../documents/handOff";
import { saveAllDocs, saveDoc } from "../documents/save";
import type { Workspace } from "../documents/workspace";
import {
  lowerCase,
  sortText,
  spacesToTabs,
  tabsToSpaces,
  transformText,
  trimTrailing,
  upperCase,
} from "../editor/transforms";
import { ENCODINGS } from "../encodings";
import { type Prefs, sanitizePrefs, stepZoom } from "../prefs";
import type { WindowState } from "./windowState";

export const NOT_SAVED_YET = "Le document n'est pas encore enregistré : choisissez l'encodage d'enregistrement.";

/** What the window gives its command dispatch besides the documents and their flows. */
export interface CommandHost {
  ws: Workspace;
  state: WindowState;
  modalOpen(): boolean;
  /** The native menu forgets the state it last sent for that item. */
  invalidate(id: string): void;
  openPreferences(): void;
  /** The About, Licences and statistics dialogs, which are the window's to show. */
  showDialog(id: "about" | "licenses" | "stats", doc: Doc | undefined): void;
}

/** The page element with the keyboard when it is an input or a text area. */
export function focusedInput(): HTMLInputElement | HTMLTextAreaElement | null {
  const active = document.activeElement;
  return active instanceof HTMLInputElement || active instanceof HTMLTextAreaElement ? active : null;
}

type Switch = DisplaySwitch | "spelling" | "spellInternational";

const CHECKER_NOT_ENABLED =
  "KeluCorrect est installé, mais pas activé pour KeluText. Ouvrez KeluCorrect → Paramètres → Intégration et cochez KeluText.";

/** Selects a field of the search panel on the next frame, which also gives it the keyboard. */
function selectPanelField(view: EditorView, pick: (search: HTMLInputElement) => string): void {
  requestAnimationFrame(() => {
    const search = view.dom.querySelector<HTMLInputElement>('.cm-search input[name="search"]');
    if (!search) return;
    const field = view.dom.querySelector<HTMLInputElement>(`.cm-search input[name="${pick(search)}"]`);
    field?.focus();
    field?.select();
  });
}

/** How the guards treat a command. */
interface CommandFlags {
  /** A held key repeats it: the repeat guard lets it through. */
  repeatable?: boolean;
  /** It acts on a dialog's focused field, so it runs while a dialog is open. */
  duringDialog?: boolean;
  /**
   * What it acts on; the same id on something else is a new command, not a repeat. Compared
   * part by part.
   */
  target?(doc: Doc | undefined): readonly unknown[];
}

/** A command's flags and its run; one that needs a document does nothing without one. */
type Action = CommandFlags &
  ({ needsDoc: true; run(doc: Doc): void } | { needsDoc?: false; run(doc: Doc | undefined): void });

const REPEAT_MS = 300;

const sameParts = (a: readonly unknown[], b: readonly unknown[]) =>
  a.length === b.length && a.every((part, i) => part === b[i]);

/** The document, and the text and settings a save of it would write. */
const savedAs = (doc: Doc | undefined) => (doc ? [doc, doc.editor.state.doc, metaKey(doc)] : []);

const anywhere = (run: (doc: Doc | undefined) => void, flags: CommandFlags = {}): Action => ({ ...flags, run });
const withDoc = (run: (doc: Doc) => void, flags: CommandFlags = {}): Action => ({ ...flags, needsDoc: true, run });
// The current document is the shown one: it has a view.
const inEditor = (command: (view: EditorView) => unknown, flags: CommandFlags = {}): Action =>
  withDoc((doc) => void (doc.editor.view && command(doc.editor.view)), flags);
const repeated = (command: (view: EditorView) => unknown) => inEditor(command, { repeatable: true });

/** Undo, redo and select all act on a focused field of the page, else on the current editor. */
function fieldOrEditor(id: "undo" | "redo" | "selectAll", command: (view: EditorView) => unknown): Action {
  return anywhere(
    (doc) => {
      const field = focusedInput();
      if (field && id === "selectAll") field.select();
      else if (field) document.execCommand(id);
      else if (doc?.editor.view) command(doc.editor.view);
    },
    { duringDialog: true, repeatable: id !== "selectAll" },
  );
}

function find(view: EditorView): void {
  openSearchPanel(view);
  selectPanelField(view, () => "search");
}

function replace(view: EditorView): void {
  openSearchPanel(view);
  selectPanelField(view, (search) => (search.value === "" ? "search" : "replace"));
}

function selectAllMatches(view: EditorView): void {
  if (searchPanelOpen(view.state) && getSearchQuery(view.state).valid) {
    selectMatches(view);
    closeSearchPanel(view);
    view.focus();
  } else {
    selectSelectionMatches(view);
  }
}

export function createRunCommand(host: CommandHost): (id: string) => void {
  const last: { id: string; t: number; target: readonly unknown[] } = { id: "", t: 0, target: [] };
  const { ws, state } = host;
  const prefs = () => state.prefs.current;
  const applyPrefs = (changes: Partial<Prefs>) => state.prefs.apply(sanitizePrefs({ ...prefs(), ...changes }));
  const toggle = (key: Switch) => applyPrefs({ [key]: !prefs()[key] });
  const zoom = (direction: -1 | 1) => () => applyPrefs({ zoom: stepZoom(prefs().zoom, direction) });
  const report = (title: string) => (rejection: unknown) =>
    void ws.hooks.showMessage(title, toAppError(rejection).message);
  const width = (doc: Doc) => indentWidthOf(doc, prefs().indentWidth);
  const transform = (fn: (text: string) => string, scope: "word" | "doc") =>
    inEditor((view) => transformText(view, fn, scope));
  const convertIndent = (tabs: boolean) =>
    withDoc((doc) => {
      const w = width(doc);
      if (!doc.editor.view) return;
      transformText(doc.editor.view, (text) => (tabs ? spacesToTabs : tabsToSpaces)(text, w), "doc");
      ws.setDocIndent(doc, { tabs, width: w });
    });
  const checkerSwitch = (key: Switch) => () => {
    if (state.checker?.enabled) return toggle(key);
    const text = state.checker?.installed ? CHECKER_NOT_ENABLED : "KeluCorrect n'est pas installé.";
    void ws.hooks.showMessage("KeluCorrect", text);
  };
  const switchTab = (step: 1 | -1) =>
    anywhere(() => {
      if (ws.docs.length < 2) return;
      const at = ws.docs.findIndex((d) => d.id === ws.currentId);
      ws.activateDoc(ws.docs[(at + step + ws.docs.length) % ws.docs.length].id);
    }, { repeatable: true });

  const plain: Record<string, Action> = {
    new: anywhere(() => void ws.newDoc()),
    newWindow: anywhere(() => void newWindow(ws)),
    open: anywhere(() => void showOpenDialog(ws)),
    clearRecent: anywhere(() => void ws.backend.recent({ clear: true }).then((list) => ws.setRecent(list))),
    // A save of a text typed since the last one is never a repeat, however soon it comes.
    save: withDoc((doc) => void saveDoc(ws, doc), { target: savedAs }),
    saveAs: withDoc((doc) => void saveDoc(ws, doc, true)),
    saveAll: anywhere(() => void saveAllDocs(ws)),
    reload: withDoc((doc) => void reloadDoc(ws, doc)),
    openInWriter: anywhere(() => void openInWriter(ws)),
    print: withDoc((doc) => void printDoc(ws, doc)),
    closeTab: withDoc((doc) => void closeDoc(ws, doc)),
    closeWindow: anywhere(() => void closeThisWindow(ws)),
    quit: anywhere(() => void quitApp(ws)),
    undo: fieldOrEditor("undo", undo),
    redo: fieldOrEditor("redo", redo),
    selectAll: fieldOrEditor("selectAll", selectAll),
    duplicateLine: repeated(copyLineDown),
    deleteLine: repeated(deleteLine),
    moveLineUp: repeated(moveLineUp),
    moveLineDown: repeated(moveLineDown),
    toggleComment: inEditor(toggleComment),
    upper: transform(upperCase, "word"),
    lower: transform(lowerCase, "word"),
    sortAsc: transform((text) => sortText(text, false), "doc"),
    sortDesc: transform((text) => sortText(text, true), "doc"),
    trimTrailing: transform(trimTrailing, "doc"),
    tabsToSpaces: convertIndent(false),
    spacesToTabs: convertIndent(true),
    find: inEditor(find),
    replace: inEditor(replace),
    findNext: repeated(findNext),
    findPrev: repeated(findPrevious),
    selectAllMatches: inEditor(selectAllMatches),
    gotoLine: inEditor(gotoLine),
    ...Object.fromEntries(DISPLAY_SWITCHES.map(({ key }) => [key, anywhere(() => toggle(key))])),
    zoomIn: anywhere(zoom(1), { repeatable: true }),
    zoomOut: anywhere(zoom(-1), { repeatable: true }),
    zoomReset: anywhere(() => applyPrefs({ zoom: 1 }), { repeatable: true }),
    nextTab: switchTab(1),
    prevTab: switchTab(-1),
    spelling: anywhere(checkerSwitch("spelling")),
    spellInternational: anywhere(checkerSwitch("spellInternational")),
    kelucorrectApp: anywhere(() => void ws.backend.kelucorrectOpen().catch(report("KeluCorrect"))),
    stats: withDoc((doc) => host.showDialog("stats", doc)),
    preferences: anywhere(() => host.openPreferences()),
    about: anywhere((doc) => host.showDialog("about", doc)),
    licenses: anywhere((doc) => host.showDialog("licenses", doc)),
  };

  /** The action of an id: by id for the plain ones, by family for those with a parameter. */
  function actionFor(parsed: ParsedId): Action | undefined {
    switch (parsed.kind) {
      case "plain":
        return Object.hasOwn(plain, parsed.id) ? plain[parsed.id] : undefined;
      case "none":
        return undefined;
      case "recent":
        return anywhere(() => void openPath(ws, parsed.path, { recent: true }));
      case "theme":
        return anywhere(() => applyPrefs({ theme: parsed.theme as Theme }));
      case "lang":
        return withDoc((doc) => ws.setDocLanguage(doc, parsed.lang));
      case "enc": {
        const { encoding, bom } = ENCODINGS[parsed.index];
        return withDoc((doc) => ws.setDocMeta(doc, { encoding, bom }));
      }
      case "reopen": {
        const { encoding } = ENCODINGS[parsed.index];
        return withDoc((doc) => {
          if (doc.path !== null) void reloadDoc(ws, doc, encoding);
          else ws.flash(NOT_SAVED_YET);
        });
      }
      case "eol":
        return withDoc((doc) => ws.setDocMeta(doc, { eol: parsed.eol }));
      case "indentKind":
        return withDoc((doc) => ws.setDocIndent(doc, { tabs: parsed.tabs, width: width(doc) }));
      case "indentWidth":
        return withDoc((doc) => ws.setDocIndent(doc, { tabs: doc.indent.tabs, width: parsed.width }));
    }
  }

  // The guards, in this order: repeats, an open dialog; then the menu forgets the id's mark.
  return (id: string) => {
    const action = actionFor(parseCommandId(id));
    const now = performance.now();
    const doc = ws.currentDoc();
    const target = action?.target?.(doc) ?? [];
    const repeat = id === last.id && now - last.t < REPEAT_MS && sameParts(target, last.target);
    if (!action?.repeatable && repeat) return;
    last.id = id;
    last.t = now;
    last.target = target;
    if (host.modalOpen() && !action?.duringDialog) return;
    host.invalidate(id);
    if (!action) return;
    if (action.needsDoc) {
      if (doc) action.run(doc);
    } else {
      action.run(doc);
    }
  };
}
