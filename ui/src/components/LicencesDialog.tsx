// The Licences message: the free components this build is made with, each with its licence.
import "./licences.css";
import type { ModalQueue } from "../documents/modalQueue";

const COMPONENTS = [
  "CodeMirror 6 et Lezer (éditeur, coloration) — MIT",
  "React — MIT",
  "GTK 3, GLib et GdkPixbuf (fenêtres, menus, icônes, boucle d'événements) — LGPL-2.1+",
  "Tables de @kayahr/text-encoding (encodages WHATWG) — MIT ; modèles du détecteur d'encodage, tirés des traductions de GTK, GLib, GdkPixbuf, WebKitGTK, shared-mime-info et iso-codes — LGPL-2.1+ et GPL-2+",
  "nlohmann/json (JSON) et Brotli (compression de la page) — MIT",
  "WebKitGTK (Linux, bibliothèque du système, liée dynamiquement) — LGPL-2.1",
] as const;

export function showLicences(queue: Pick<ModalQueue, "showMessage">): Promise<string> {
  return queue.showMessage(
    "Licences",
    <div className="licenses">
      <p>KeluText est un logiciel propriétaire. Il utilise les composants libres suivants :</p>
      <ul>
        {COMPONENTS.map((entry) => (
          <li key={entry}>{entry}</li>
        ))}
      </ul>
    </div>,
  );
}
