// Every user action of a window is a command id handed to one function: it drops unwanted
// repeats, keeps commands away from an open dialog, and carries the id out.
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
import { type Doc, indentWidthOf } from "../documents/doc";
import { openPath, showOpenDialog } from "../documents/open";
import { printDoc } from "../documents/print";
import { reloadDoc } from "../documents/reload";
import { closeDoc, closeThisWindow, newWindow, openInWriter, quitApp, saveAllDocs, saveDoc } from "../documents/save";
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
import { ENCODINGS, type Eol } from "../encodings";
import type { Theme } from "../commands/settings";
import { type Prefs, sanitizePrefs, stepZoom } from "../prefs";
import type { WindowState } from "./windowState";

/** Ids that a held key repeats: they pass the repeat guard. */
const REPEATABLE = [
  "undo",
  "redo",
  "zoom",
  "findNext",
  "findPrev",
  "moveLine",
  "deleteLine",
  "duplicateLine",
  "nextTab",
  "prevTab",
] as const;
const REPEAT_MS = 300;
/** What still runs while a dialog is open: it acts on the dialog's field. */
const MODAL_IDS = new Set(["undo", "redo", "selectAll"]);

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

type Switch = "wrap" | "lineNumbers" | "highlightLine" | "showWhitespace" | "spelling" | "spellInternational";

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

export function createRunCommand(host: CommandHost): (id: string) => void {
  const last = { id: "", t: 0 };
  const { ws, state } = host;
  const applyPrefs = (changes: Partial<Prefs>) =>
    state.prefs.apply(sanitizePrefs({ ...state.prefs.current, ...changes }));
  const toggle = (key: Switch) => applyPrefs({ [key]: !state.prefs.current[key] });
  const report = (title: string) => (rejection: unknown) =>
    void ws.hooks.showMessage(title, toAppError(rejection).message);

  function prefixed(id: string, doc: Doc | undefined): boolean {
    const rest = (prefix: string) => (id.startsWith(prefix) ? id.slice(prefix.length) : null);
    const index = (text: string) => (/^\d+$/.test(text) ? Number(text) : -1);
    let r: string | null;
    if ((r = rest("recent:")) !== null) {
      void openPath(ws, r, { recent: true });
      return true;
    }
    if ((r = rest("theme.")) !== null) {
      applyPrefs({ theme: r as Theme });
      return true;
    }
    if (!doc) return false;
    if ((r = rest("lang.")) !== null) {
      ws.setDocLanguage(doc, r);
    } else if ((r = rest("enc.")) !== null) {
      const entry = ENCODINGS[index(r)];
      if (entry) ws.setDocMeta(doc, { encoding: entry.encoding, bom: entry.bom });
    } else if ((r = rest("reopen.")) !== null) {
      const entry = ENCODINGS[index(r)];
      if (entry && doc.path !== null) void reloadDoc(ws, doc, entry.encoding);
      else if (entry) ws.flash(NOT_SAVED_YET);
    } else if ((r = rest("eol.")) !== null) {
      ws.setDocMeta(doc, { eol: r as Eol });
    } else if (id === "indent.tabs" || id === "indent.spaces") {
      const width = indentWidthOf(doc, state.prefs.current.indentWidth);
      ws.setDocIndent(doc, { tabs: id === "indent.tabs", width });
    } else if ((r = rest("indent.w.")) !== null) {
      const width = index(r);
      if (width >= 1 && width <= 16) ws.setDocIndent(doc, { tabs: doc.indent.tabs, width });
    } else {
      return false;
    }
    return true;
  }

  function editing(id: string, view: EditorView): boolean {
    switch (id) {
      case "undo":
        return undo(view), true;
      case "redo":
        return redo(view), true;
      case "selectAll":
        return selectAll(view), true;
      case "duplicateLine":
        return copyLineDown(view), true;
      case "deleteLine":
        return deleteLine(view), true;
      case "moveLineUp":
        return moveLineUp(view), true;
      case "moveLineDown":
        return moveLineDown(view), true;
      case "toggleComment":
        return toggleComment(view), true;
      case "find":
        openSearchPanel(view);
        selectPanelField(view, () => "search");
        return true;
      case "replace":
        openSearchPanel(view);
        selectPanelField(view, (search) => (search.value === "" ? "search" : "replace"));
        return true;
      case "findNext":
        return findNext(view), true;
      case "findPrev":
        return findPrevious(view), true;
      case "selectAllMatches":
        if (searchPanelOpen(view.state) && getSearchQuery(view.state).valid) {
          selectMatches(view);
          closeSearchPanel(view);
          view.focus();
        } else {
          selectSelectionMatches(view);
        }
        return true;
      case "gotoLine":
        return gotoLine(view), true;
      default:
        return false;
    }
  }

  function transform(id: string, doc: Doc): boolean {
    const { view } = doc;
    switch (id) {
      case "upper":
        return transformText(view, upperCase, "word"), true;
      case "lower":
        return transformText(view, lowerCase, "word"), true;
      case "sortAsc":
      case "sortDesc":
        return transformText(view, (text) => sortText(text, id === "sortDesc"), "doc"), true;
      case "trimTrailing":
        return transformText(view, trimTrailing, "doc"), true;
      case "tabsToSpaces":
      case "spacesToTabs": {
        const width = indentWidthOf(doc, state.prefs.current.indentWidth);
        const convert = id === "tabsToSpaces" ? tabsToSpaces : spacesToTabs;
        transformText(view, (text) => convert(text, width), "doc");
        ws.setDocIndent(doc, { tabs: id === "spacesToTabs", width });
        return true;
      }
      default:
        return false;
    }
  }

  function checkerSwitch(key: Switch): void {
    if (state.checker?.enabled) return toggle(key);
    const text = state.checker?.installed ? CHECKER_NOT_ENABLED : "KeluCorrect n'est pas installé.";
    void ws.hooks.showMessage("KeluCorrect", text);
  }

  function switchTab(step: 1 | -1): void {
    if (ws.docs.length < 2) return;
    const at = ws.docs.findIndex((d) => d.id === ws.currentId);
    ws.activateDoc(ws.docs[(at + step + ws.docs.length) % ws.docs.length].id);
  }

  function plain(id: string, doc: Doc | undefined): void {
    switch (id) {
      case "new":
        return void ws.newDoc();
      case "newWindow":
        return void newWindow(ws);
      case "open":
        return void showOpenDialog(ws);
      case "clearRecent":
        return void ws.backend.recent({ clear: true }).then((list) => ws.setRecent(list));
      case "closeWindow":
        return void closeThisWindow(ws);
      case "quit":
        return void quitApp(ws);
      case "saveAll":
        return void saveAllDocs(ws);
      case "wrap":
      case "lineNumbers":
      case "highlightLine":
      case "showWhitespace":
        return toggle(id);
      case "zoomIn":
      case "zoomOut":
        return applyPrefs({ zoom: stepZoom(state.prefs.current.zoom, id === "zoomIn" ? 1 : -1) });
      case "zoomReset":
        return applyPrefs({ zoom: 1 });
      case "nextTab":
        return switchTab(1);
      case "prevTab":
        return switchTab(-1);
      case "spelling":
      case "spellInternational":
        return checkerSwitch(id);
      case "kelucorrectApp":
        return void ws.backend.kelucorrectOpen().catch(report("KeluCorrect"));
      case "preferences":
        return host.openPreferences();
      case "openInWriter":
        return void openInWriter(ws);
      case "about":
      case "licenses":
        return host.showDialog(id, doc);
    }
    if (!doc) return;
    switch (id) {
      case "save":
        return void saveDoc(ws, doc);
      case "saveAs":
        return void saveDoc(ws, doc, true);
      case "reload":
        return void reloadDoc(ws, doc);
      case "print":
        return void printDoc(ws, doc);
      case "closeTab":
        return void closeDoc(ws, doc);
      case "stats":
        return host.showDialog(id, doc);
      default:
        if (!transform(id, doc)) editing(id, doc.view);
    }
  }

  return (id: string) => {
    const now = performance.now();
    const repeatable = REPEATABLE.some((prefix) => id.startsWith(prefix));
    if (!repeatable && id === last.id && now - last.t < REPEAT_MS) return;
    last.id = id;
    last.t = now;
    if (host.modalOpen() && !MODAL_IDS.has(id)) return;
    host.invalidate(id);
    const field = focusedInput();
    if (field && MODAL_IDS.has(id)) {
      // A field of a dialog or of the search panel: the page's own editing acts on it.
      if (id === "selectAll") field.select();
      else document.execCommand(id);
      return;
    }
    const doc = ws.currentDoc();
    if (prefixed(id, doc)) return;
    plain(id, doc);
  };
}
