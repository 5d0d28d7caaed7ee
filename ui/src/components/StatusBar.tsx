// The line under the editors: cursor position, selection, flash text, and the current
// document's checker, language, indentation, encoding, line ending and state.
import type { CheckerStatus } from "../backend";
import { type Doc, indentWidthOf, needsSave } from "../documents/doc";
import { formatCount } from "../locale";
import "./statusbar.css";
import { checkerTrouble } from "../editor/checker";
import { type CursorStatus, cursorStatus } from "../editor/position";
import { encodingLabel, eolShort } from "../encodings";
import { languageById } from "../languages";
import type { Prefs } from "../prefs";
import { type PickerKind, pickerOpener } from "./StatusPicker";

export interface StatusBarProps {
  /** The current document, or null. */
  doc: Doc | null;
  prefs: Prefs;
  checkerStatus: CheckerStatus | null;
  flash: string | null;
  onCommand: (id: string) => void;
  /** A status item was clicked: open its kind's picker there, or close it (see togglePicker). */
  onTogglePicker: (kind: PickerKind, event: { currentTarget: Element }) => void;
}


/** The selection item's text, or null when it shows nothing. */
export function selectionText({ ranges, selected, lines }: CursorStatus): string | null {
  if (selected > 0) {
    const count = ranges > 1 ? `${ranges} sélections, ` : "";
    const plural = selected > 1 ? "s" : "";
    const spread = lines > 1 ? ` (${lines} lignes)` : "";
    return `${count}${formatCount(selected)} caractère${plural}${spread}`;
  }
  return ranges > 1 ? `${ranges} curseurs` : null;
}

function stateWord(doc: Doc): string {
  if (needsSave(doc)) return "Modifié";
  return doc.path !== null ? "Enregistré" : "Nouveau";
}

function checkerTitle(status: CheckerStatus | null, trouble: string | null): string {
  const version = status?.version ? ` ${status.version}` : "";
  const title = `Correction du français par KeluCorrect${version} (F7 pour désactiver)`;
  return trouble === null ? title : `${trouble}\n${title}`;
}

export function StatusBar(props: StatusBarProps) {
  const { doc, prefs, checkerStatus, flash, onCommand, onTogglePicker } = props;
  const width = doc ? indentWidthOf(doc, prefs.indentWidth) : prefs.indentWidth;
  const cursor = cursorStatus(doc?.editor.state ?? null, width);
  const selection = selectionText(cursor);
  const trouble = doc && doc.spell !== "off" ? checkerTrouble(doc.editor.state) : null;
  const pickerButton = (kind: PickerKind, title: string, text: string) => (
    <button
      type="button"
      className="sb"
      title={title}
      {...pickerOpener(kind)}
      onClick={(event) => onTogglePicker(kind, event)}
    >
      {text}
    </button>
  );
  return (
    <div className="statusbar">
      <span className="pos">
        Ligne {cursor.line}, colonne {cursor.column}
      </span>
      {selection !== null && <span className="sel">{selection}</span>}
      <span className="spacer">{flash ?? ""}</span>
      {doc?.readonly && <span className="ro">Lecture seule</span>}
      {doc && doc.spell !== "off" && (
        <button
          type="button"
          className={"sb ac" + (trouble !== null ? " failed" : "")}
          title={checkerTitle(checkerStatus, trouble)}
          onClick={() => onCommand("spelling")}
        >
          ✓ KeluCorrect
        </button>
      )}
      {doc && (
        <>
          {pickerButton("lang", "Langage (coloration syntaxique)", languageById(doc.lang).name)}
          {pickerButton(
            "indent",
            "Indentation",
            `${doc.indent.tabs ? "Tabulations" : "Espaces"} : ${width}`,
          )}
          {pickerButton(
            "enc",
            "Encodage (cliquer pour changer)",
            encodingLabel(doc.encoding, doc.bom),
          )}
          {pickerButton("eol", "Fins de ligne (cliquer pour changer)", eolShort(doc.eol))}
          <span className={"state" + (needsSave(doc) ? " modified" : "")}>{stateWord(doc)}</span>
        </>
      )}
    </div>
  );
}
