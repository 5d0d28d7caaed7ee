// Handing the user to another program or window: the current document in KeluWriter, a new window.
import { toAppError } from "../backend";
import { needsSave } from "./doc";
import { saveDoc } from "./save";
import type { Workspace } from "./workspace";

export async function openInWriter(ws: Workspace): Promise<void> {
  const doc = ws.currentDoc();
  if (!doc) return;
  if (doc.path === null || needsSave(doc)) {
    const answer = await ws.hooks.ask(
      "Ouvrir dans KeluWriter",
      "Le document doit d'abord être enregistré. L'enregistrer maintenant ?",
      [
        { label: "Enregistrer", value: "save", kind: "primary" },
        { label: "Annuler", value: "cancel" },
      ],
    );
    if (answer !== "save" || !(await saveDoc(ws, doc))) return;
  }
  try {
    await ws.backend.openInWriter(doc.path!);
  } catch (rejection) {
    await ws.hooks.showMessage("Ouvrir dans KeluWriter", toAppError(rejection).message);
  }
}

export async function newWindow(ws: Workspace): Promise<void> {
  try {
    await ws.backend.newWindow();
  } catch (rejection) {
    await ws.hooks.showMessage("Nouvelle fenêtre", toAppError(rejection).message);
  }
}
