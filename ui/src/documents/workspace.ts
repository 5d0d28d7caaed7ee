// A window's documents: the ordered list of tabs, the current one, and the operations that
// make, show and remove them. The records live here, outside React; the window only renders
// them again when `rerender` is asked for. Every flow reads the list, the current document and
// the preferences through this object after each wait, never from values captured before it.
import type { KeyBinding } from "@codemirror/view";
import type { backend as realBackend } from "../backend";
import type { ModalBody, ModalButton, ModalOptions } from "./modalQueue";
import {
  colourWhenLoaded,
  createEditorState,
  destroyEditor,
  sameDoc,
  setIndent,
  setLanguage,
} from "../editor/editor";
import { inferIndent } from "../editor/indent";
import type { Eol } from "../encodings";
import { detectLanguage } from "../languages";
import type { Prefs } from "../prefs";
import type { OpenOptions, SaveOptions } from "../shell/dialog";
import {
  BANNERS,
  changedBanner,
  type Doc,
  type IndentSetting,
  LARGE_FILE_CHARS,
  type OpenRequest,
  TOO_LONG_EDIT,
  docTitle,
  dirName,
  firstLine,
  metaKey,
  needsSave,
  nextUntitled,
} from "./doc";
import { DocEditor } from "./docEditor";

export type Backend = typeof realBackend;

/** How long a flash message stays in the status bar. */
export const FLASH_MS = 4000;

/** What the documents need of their window and of the platform. */
export interface WindowHooks {
  backend: Backend;
  /** The element of class "editors" that holds every document's host. */
  editors(): HTMLElement;
  prefs(): Prefs;
  dark(): boolean;
  /** The platform named by the application information; empty until it is known. */
  platform(): string;
  keys(): readonly KeyBinding[];
  /** Mirrors the current id into the window's rendering state. */
  showCurrent(id: number): void;
  rerender(): void;
  setTitle(title: string): void;
  modalOpen(): boolean;
  closePicker(): void;
  configureChecker(doc: Doc): void;
  ask(title: string, body: ModalBody, buttons: readonly ModalButton[], options?: ModalOptions): Promise<string>;
  showMessage(title: string, body: ModalBody): Promise<string>;
  openDialog(options: OpenOptions): Promise<string | string[] | null>;
  saveDialog(options: SaveOptions): Promise<string | null>;
  joinPath(folder: string, name: string): Promise<string>;
  documentDir(): Promise<string>;
  homeDir(): Promise<string>;
  /** Destroys this window without a close request. */
  destroyWindow(): Promise<void>;
  /** Asks every other window of the program to close; each one settles its own documents. */
  closeOtherWindows(): Promise<void>;
  /** Sends the preferences whose save is still pending, before the window goes. */
  flushPrefs(): Promise<void>;
}

export class Workspace {
  readonly docs: Doc[] = [];
  currentId = 0;
  /** The recent-file paths, most recent first, as the native menu shows them. */
  recent: string[] = [];
  flashText: string | null = null;
  /** Set just before the window is destroyed: close requests then go through. */
  closing = false;
  /** Launched paths taken from the native queue whose documents are not shown yet. */
  launchesOpening = 0;
  private nextDocId = 1;
  /** The message about a refused too long change is on screen. */
  private tellingTooLong = false;

  constructor(readonly hooks: WindowHooks) {}

  get backend(): Backend {
    return this.hooks.backend;
  }

  currentDoc(): Doc | undefined {
    return this.docById(this.currentId);
  }

  docById(id: number): Doc | undefined {
    return this.docs.find((doc) => doc.id === id);
  }

  /** Whether the document is still open: a flow checks this after every wait. */
  isOpen(doc: Doc): boolean {
    return this.docs.includes(doc);
  }

  rerender(): void {
    this.hooks.rerender();
  }

  /**
   * Replaces the recent-file list; the window's menu follows it on the next render. The same
   * list again (a save of the file at its head) changes nothing.
   */
  setRecent(list: string[]): void {
    if (list.length === this.recent.length && list.every((path, i) => path === this.recent[i])) return;
    this.recent = list;
    this.rerender();
  }

  /** Appends a new document for the request; it is not made current. */
  createDoc(request: OpenRequest): Doc {
    const prefs = this.hooks.prefs();
    const host = document.createElement("div");
    host.className = "editor-host";
    host.hidden = true;
    this.hooks.editors().appendChild(host);

    const large = request.text.length > LARGE_FILE_CHARS;
    const lang = large ? "plain" : detectLanguage(request.path, firstLine(request.text));
    const indent = this.initialIndent(request.text, prefs);
    let made: Doc | undefined;
    const changed = (docChanged: boolean) => {
      if (made) this.onEditorUpdate(made, docChanged);
    };
    // The view is made when the document is first shown: one opened among many may never be.
    const state = createEditorState(request.text, {
      prefs,
      dark: this.hooks.dark(),
      indent,
      keys: this.hooks.keys(),
      language: lang,
      onUpdate: (_, docChanged) => changed(docChanged),
      onTooLong: () => this.refuseTooLong(),
    });
    const doc: Doc = {
      id: this.nextDocId++,
      path: request.path,
      untitled: request.path === null ? nextUntitled(this.docs) : 0,
      editor: new DocEditor(state, changed),
      host,
      encoding: request.encoding ?? "UTF-8",
      bom: request.bom ?? false,
      eol: request.eol ?? this.defaultEol(),
      encodingForced: request.encodingForced ?? false,
      lang,
      langAuto: true,
      spell: "off",
      indent,
      saved: state.doc,
      savedMeta: "",
      modified: false,
      missing: false,
      stat: request.stat ?? null,
      knownStat: request.stat ?? null,
      readonly: request.readonly ?? false,
      banner: request.banner ?? (large ? { kind: "info", text: BANNERS.large } : null),
    };
    doc.savedMeta = metaKey(doc);
    made = doc;
    this.docs.push(doc);
    // A colouring still to load reaches the document's state, shown or not by then.
    colourWhenLoaded(doc.editor, lang);
    this.hooks.configureChecker(doc);
    return doc;
  }

  /** Shows the document: only the current document has a view, the others keep their state. */
  activateDoc(id: number): void {
    this.currentId = id;
    // Each view goes while its host is still shown, so that it can tell where it was scrolled.
    for (const other of this.docs) {
      if (other.id === id) continue;
      other.editor.hide();
      other.host.hidden = true;
    }
    const doc = this.docById(id);
    if (doc) {
      doc.host.hidden = false;
      doc.editor.show(doc.host);
    }
    this.hooks.showCurrent(id);
    requestAnimationFrame(() => {
      const view = doc && this.isOpen(doc) ? doc.editor.view : null;
      if (!view) return;
      view.requestMeasure();
      if (!this.hooks.modalOpen()) view.focus();
    });
    this.updateWindowTitle();
    this.hooks.closePicker();
  }

  newDoc(): Doc {
    const doc = this.createDoc({ path: null, text: "" });
    this.activateDoc(doc.id);
    return doc;
  }

  /** Removes a document for good; the caller chooses the next current document. */
  disposeDoc(doc: Doc): void {
    destroyEditor(doc.editor);
    doc.host.remove();
    const index = this.docs.indexOf(doc);
    if (index >= 0) this.docs.splice(index, 1);
  }

  updateWindowTitle(): void {
    const doc = this.currentDoc();
    let title = "KeluText";
    if (doc) {
      const folder = doc.path !== null ? ` (${dirName(doc.path)})` : "";
      title = `${needsSave(doc) ? "• " : ""}${docTitle(doc)}${folder} — KeluText`;
    }
    this.hooks.setTitle(title);
  }

  onEditorUpdate(doc: Doc, docChanged: boolean): void {
    if (!this.isOpen(doc)) return;
    const current = doc.id === this.currentId;
    if (docChanged && this.recomputeModified(doc) && current) this.updateWindowTitle();
    if (current) this.rerender();
  }

  /** Sets modified from its invariant; answers whether it flipped. */
  recomputeModified(doc: Doc): boolean {
    const modified = !sameDoc(doc.editor.state.doc, doc.saved) || metaKey(doc) !== doc.savedMeta;
    const flipped = modified !== doc.modified;
    doc.modified = modified;
    // The outside-change banner warns about losing edits exactly while there are some.
    if (flipped && doc.banner?.kind === "changed") doc.banner = changedBanner(modified);
    return flipped;
  }

  setDocMeta(doc: Doc, changes: { encoding: string; bom: boolean } | { eol: Eol }): void {
    Object.assign(doc, changes);
    if ("encoding" in changes) doc.encodingForced = true;
    this.recomputeModified(doc);
    this.updateWindowTitle();
    this.rerender();
  }

  setDocLanguage(doc: Doc, id: string): void {
    doc.lang = id;
    doc.langAuto = false;
    void setLanguage(doc.editor, id);
    this.hooks.configureChecker(doc);
    this.rerender();
  }

  setDocIndent(doc: Doc, indent: IndentSetting): void {
    doc.indent = indent;
    setIndent(doc.editor, indent);
    this.rerender();
  }

  /** Shows a short confirmation in the status bar for four seconds. */
  flash(text: string): void {
    this.flashText = text;
    this.rerender();
    setTimeout(() => {
      if (this.flashText !== text) return;
      this.flashText = null;
      this.rerender();
    }, FLASH_MS);
  }

  /** Says why a change was not applied, once while the message is on screen (a held key repeats). */
  private refuseTooLong(): void {
    if (this.tellingTooLong) return;
    this.tellingTooLong = true;
    void this.hooks.showMessage("Modification impossible", TOO_LONG_EDIT).finally(() => (this.tellingTooLong = false));
  }

  private initialIndent(text: string, prefs: Prefs): IndentSetting {
    const found = prefs.detectIndent ? inferIndent(text) : null;
    if (found) return { tabs: found.tabs, width: found.width || prefs.indentWidth };
    return { tabs: prefs.indentWithTabs, width: prefs.indentWidth };
  }

  private defaultEol(): Eol {
    return this.hooks.platform() === "windows" ? "crlf" : "lf";
  }
}
