// Documents for the page's tests: a real editor shown in a detached host, the other fields as a
// freshly opened document has them unless the test says otherwise.
import { EditorSelection, EditorState, type Extension } from "@codemirror/state";
import { type Doc, metaKey } from "./doc";
import { DocEditor } from "./docEditor";

export interface TestDocOptions extends Partial<Omit<Doc, "editor" | "host" | "saved">> {
  text?: string;
  selection?: EditorSelection;
  extensions?: Extension;
}

let lastId = 0;

export function testDoc(options: TestDocOptions = {}): Doc {
  const { text = "", selection, extensions = [], ...fields } = options;
  const host = document.createElement("div");
  host.className = "editor-host";
  const state = EditorState.create({
    doc: text,
    selection,
    extensions: [EditorState.allowMultipleSelections.of(true), extensions],
  });
  const doc: Doc = {
    id: ++lastId,
    path: null,
    untitled: fields.path ? 0 : 1,
    editor: new DocEditor(state, () => undefined),
    host,
    encoding: "UTF-8",
    bom: false,
    eol: "lf",
    encodingForced: false,
    lang: "plain",
    langAuto: true,
    spell: "off",
    indent: { tabs: false, width: 4 },
    saved: state.doc,
    savedMeta: "",
    modified: false,
    missing: false,
    stat: null,
    knownStat: null,
    readonly: false,
    banner: null,
    ...fields,
  };
  doc.savedMeta = fields.savedMeta ?? metaKey(doc);
  doc.editor.show(host);
  return doc;
}
