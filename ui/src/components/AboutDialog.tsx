// The About message: the program's icon, name and version, and what it is.
import type { AppInfo } from "../backend";
import "./about.css";
import type { ModalQueue } from "../documents/modalQueue";

/** `info` is the application information read at start-up; without it the heading has no version. */
export function showAbout(queue: Pick<ModalQueue, "showMessage">, info: AppInfo | null): Promise<string> {
  return queue.showMessage(
    "À propos d'KeluText",
    <div className="about">
      <img src="/kelutext.svg" width={64} height={64} alt="" />
      <div>
        <h3>{`KeluText ${info?.version ?? ""}`}</h3>
        <p>Éditeur de texte de l'écosystème Tarvine.</p>
        <p>Sans compte, sans télémétrie, fonctionne hors ligne.</p>
      </div>
    </div>,
  );
}
