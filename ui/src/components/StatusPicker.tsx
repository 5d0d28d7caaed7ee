// The status bar's picker in the window: which list each kind shows for the current document,
// how a status item opens and closes it, and what picking a row does.
import {
  type ChoiceDoc,
  encodingChoices,
  indentKindChoices,
  indentWidthChoices,
  languageChoices,
  lineEndingChoices,
  reopenChoices,
} from "../commands/choices";
import { Picker, type PickerItem } from "./Picker";

export type PickerKind = "lang" | "enc" | "reopen" | "eol" | "indent";

export interface PickerState {
  kind: PickerKind;
  /** Left edge, in CSS pixels, of the status item that opened it. */
  x: number;
}

/** What the lists read of the current document. */
export type PickerDoc = ChoiceDoc;

const REOPEN_ID = "reopen";
const OPENER_ATTRIBUTE = "data-picker";

const header = (label: string): PickerItem => ({ id: label, label, header: true });

function encodingRows(doc: PickerDoc): PickerItem[] {
  const rows: PickerItem[] = [header("Enregistrer avec l'encodage"), ...encodingChoices(doc)];
  if (doc.path !== null) {
    rows.push(header("Autre"), { id: REOPEN_ID, label: "Rouvrir avec un autre encodage…" });
  }
  return rows;
}

/** The rows of the open picker for the current document; empty when either is missing. */
export function pickerItems(kind: PickerKind | null, doc: PickerDoc | null): PickerItem[] {
  if (kind === null || doc === null) return [];
  switch (kind) {
    case "lang":
      return languageChoices(doc);
    case "enc":
      return encodingRows(doc);
    case "reopen":
      return [header("Rouvrir avec l'encodage"), ...reopenChoices()];
    case "eol":
      return lineEndingChoices(doc);
    case "indent":
      return [...indentKindChoices(doc), header("Largeur"), ...indentWidthChoices(doc)];
  }
}

/** Marks the status item that opens a kind's picker: pressing it again is no outside press. */
export function pickerOpener(kind: PickerKind): Record<string, string> {
  return { [OPENER_ATTRIBUTE]: kind };
}

/** A second click on the item of the open kind closes it; otherwise a fresh picker opens there. */
export function togglePicker(
  current: PickerState | null,
  kind: PickerKind,
  event: { currentTarget: Element },
): PickerState | null {
  if (current?.kind === kind) return null;
  return { kind, x: event.currentTarget.getBoundingClientRect().left };
}

export interface StatusPickerProps {
  picker: PickerState;
  doc: PickerDoc;
  /** Replaces the window's picker (null closes it). */
  onChange: (next: PickerState | null) => void;
  runCommand: (id: string) => void;
  focusEditor: () => void;
}

export function StatusPicker(props: StatusPickerProps) {
  const { picker, doc, onChange, runCommand, focusEditor } = props;
  const onPick = (id: string) => {
    if (id === REOPEN_ID) {
      onChange({ kind: "reopen", x: picker.x });
      return;
    }
    onChange(null);
    runCommand(id);
    focusEditor();
  };
  return (
    <Picker
      key={picker.kind}
      items={pickerItems(picker.kind, doc)}
      x={picker.x}
      filter={picker.kind === "lang"}
      keepOpenOn={`[${OPENER_ATTRIBUTE}="${picker.kind}"]`}
      onPick={onPick}
      onClose={() => onChange(null)}
    />
  );
}
