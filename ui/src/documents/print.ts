// Printing a document: the print area receives its title and whole text, then the native side
// prints the page, whose print styles show only that area.
import { toAppError } from "../backend";
import { type Doc, docTitle, indentWidthOf } from "./doc";
import type { Workspace } from "./workspace";

export async function printDoc(ws: Workspace, doc: Doc): Promise<void> {
  const area = document.getElementById("print-area");
  if (!area) return;
  const title = document.createElement("div");
  title.className = "print-title";
  title.textContent = doc.path ?? docTitle(doc);
  const text = document.createElement("pre");
  text.style.tabSize = String(indentWidthOf(doc, 4));
  text.textContent = doc.editor.state.doc.toString();
  area.replaceChildren(title, text);
  try {
    await ws.backend.printPage();
  } catch (rejection) {
    await ws.hooks.showMessage("Impression impossible", toAppError(rejection).message);
  }
}
