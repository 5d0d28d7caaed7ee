// Which check items of the menu bar are checked, from the window's state.
import type { CheckerStatus } from "../backend";
import {
  type ChoiceDoc,
  checkerChoices,
  displayChoices,
  encodingChoices,
  indentKindChoices,
  indentWidthChoices,
  languageChoices,
  lineEndingChoices,
  themeChoices,
} from "../commands/choices";
import type { Prefs } from "../prefs";

export function checkStates(prefs: Prefs, status: CheckerStatus | null, doc: ChoiceDoc | null): Map<string, boolean> {
  const rows = [
    ...displayChoices(prefs),
    ...themeChoices(prefs),
    ...checkerChoices(prefs, status),
    ...languageChoices(doc),
    ...encodingChoices(doc),
    ...lineEndingChoices(doc),
    ...indentKindChoices(doc),
    ...indentWidthChoices(doc),
  ];
  return new Map(rows.map((row) => [row.id, row.checked]));
}
