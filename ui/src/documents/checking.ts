// Which documents KeluCorrect checks and how: a document's checker follows the preferences, the
// checker's status and its language, and a failing checker is reported in its banner.
import type { Extension } from "@codemirror/state";
import type { CheckerStatus } from "../backend";
import { CHECKER_FAILURE_PREFIX, checkerApplies, checkerLinter } from "../editor/checker";
import type { EditorTarget } from "../editor/editor";
import type { Prefs } from "../prefs";
import type { Doc, SpellState } from "./doc";
import type { Backend } from "./workspace";

/** What configuring a document's checker needs from its window. */
export interface CheckerHost {
  /** The window's road to the native side, which the checks take. */
  backend: Pick<Backend, "kelucorrectCheck">;
  prefs: Prefs;
  /** The last checker status; null when it could not be read. */
  status: CheckerStatus | null;
  /** Installs the linter in the editor's checker compartment, or empties it for null. */
  setChecker: (editor: EditorTarget, linter: Extension | null) => void;
  rerender: () => void;
}

/**
 * The failure banner takes the place of no banner, of a notice, or of its own earlier text; a
 * banner about the file on disk or about bytes that a save would lose stays in front.
 */
function showFailure(doc: Doc, text: string): void {
  const banner = doc.banner;
  const replaceable =
    banner === null || banner.kind === "info" || banner.text.startsWith(CHECKER_FAILURE_PREFIX);
  if (replaceable) doc.banner = { kind: "warn", text: CHECKER_FAILURE_PREFIX + text };
}

/** Decides whether the document is checked and how; a linter changes only with that decision. */
export function configureChecker(doc: Doc, host: CheckerHost): void {
  const enabled = host.prefs.spelling && host.status?.enabled === true;
  const applies = checkerApplies(doc.lang, enabled, doc.editor.state.doc.length);
  const spell: SpellState = !applies ? "off" : host.prefs.spellInternational ? "intl" : "qc";
  if (spell === doc.spell) return;
  doc.spell = spell;
  if (spell === "off") {
    host.setChecker(doc.editor, null);
    return;
  }
  const onError = (text: string) => {
    showFailure(doc, text);
    host.rerender();
  };
  const check = (text: string) => host.backend.kelucorrectCheck(text, spell === "intl");
  host.setChecker(doc.editor, checkerLinter(check, onError, host.rerender));
}

export function configureAllCheckers(docs: readonly Doc[], host: CheckerHost): void {
  for (const doc of docs) configureChecker(doc, host);
}
