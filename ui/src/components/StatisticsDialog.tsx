// The document statistics message: counts of the moment it opens, which later edits do not follow.
import { docStats, formatSize } from "../editor/stats";
import type { Doc } from "../documents/doc";
import { encodingLabel, eolShort } from "../encodings";
import { formatCount } from "../locale";
import type { ModalQueue } from "../documents/modalQueue";
import "./statistics.css";

export type StatisticsDoc = Pick<Doc, "stat" | "encoding" | "bom" | "eol"> & {
  editor: Pick<Doc["editor"], "state">;
};

export function showStatistics(doc: StatisticsDoc, queue: Pick<ModalQueue, "showMessage">): Promise<string> {
  const { state } = doc.editor;
  const stats = docStats(state.doc.toString());
  // In UTF-16 units, as the editor measures: a character outside the plane counts 2 here.
  const selected = state.selection.ranges.reduce((sum, range) => sum + range.to - range.from, 0);

  const rows: [string, string][] = [
    ["Lignes", formatCount(stats.lines)],
    ["Mots", formatCount(stats.words)],
    ["Caractères", formatCount(stats.chars)],
    ["Caractères hors espaces", formatCount(stats.charsNoSpaces)],
  ];
  if (selected > 0) rows.push(["Sélection", `${formatCount(selected)} caractères`]);
  // The file as last read, saved or examined, not the text being edited.
  if (doc.stat?.exists) rows.push(["Taille sur le disque", formatSize(doc.stat.size)]);
  rows.push(["Encodage", `${encodingLabel(doc.encoding, doc.bom)}, ${eolShort(doc.eol)}`]);

  return queue.showMessage(
    "Statistiques du document",
    <table className="stats">
      <tbody>
        {rows.map(([header, value]) => (
          <tr key={header}>
            <th scope="row">{header}</th>
            <td>{value}</td>
          </tr>
        ))}
      </tbody>
    </table>,
  );
}
