// Live checking of French text by KeluCorrect in an editor: which texts are checked, the lint
// source that asks the checker, and why an installed checker shows nothing.
import { linter } from "@codemirror/lint";
import { type EditorState, type Extension, Facet } from "@codemirror/state";
import { type CheckerRemark, toAppError } from "../backend";
import { toDiagnostics } from "./checkerRemarks";
import { formatCount } from "../locale";

export const CHECKER_LANGUAGES: readonly string[] = ["plain", "markdown"];

/** The longest text checked, in UTF-16 code units. */
export const CHECKER_MAX_CHARS = 200_000;

/** Quiet time after the last change before a check, in milliseconds. */
export const CHECKER_DELAY_MS = 900;

/** Start of the banner text of a failed check; the failure's own text follows. */
export const CHECKER_FAILURE_PREFIX = "KeluCorrect n'a pas pu vérifier ce texte : ";

const TOO_LONG =
  "KeluCorrect ne vérifie pas ce texte : il dépasse " +
  `${formatCount(CHECKER_MAX_CHARS)} caractères.`;

export function checkerApplies(lang: string, enabled: boolean, length: number): boolean {
  return enabled && CHECKER_LANGUAGES.includes(lang) && length <= CHECKER_MAX_CHARS;
}

/** One installed linter's failure flag, with the text of the latest failure while it is set. */
interface CheckerRun {
  failure: string | null;
}

const checkerRuns = Facet.define<CheckerRun>();

/**
 * The lint extension that checks the whole text `CHECKER_DELAY_MS` after the last change;
 * `check` asks the checker about a text. `onError` hears the first failure of a run of failures;
 * `onRecover`, the success that ends one.
 */
export function checkerLinter(
  check: (text: string) => Promise<CheckerRemark[]>,
  onError: (text: string) => void,
  onRecover: () => void = () => {},
): Extension {
  const run: CheckerRun = { failure: null };
  const source = async (view: { state: EditorState }) => {
    const { doc } = view.state;
    if (doc.length > CHECKER_MAX_CHARS) return [];
    const text = doc.toString();
    if (text.trim() === "") return [];
    try {
      const remarks = await check(text);
      if (run.failure !== null) {
        run.failure = null;
        onRecover();
      }
      return toDiagnostics(remarks, text);
    } catch (error) {
      const first = run.failure === null;
      run.failure = toAppError(error).message;
      if (first) onError(run.failure);
      return [];
    }
  };
  return [checkerRuns.of(run), linter(source, { delay: CHECKER_DELAY_MS })];
}

/**
 * Why the installed checker shows no remarks although it runs: its last check failed, or the text
 * has grown past the limit since it was installed. Null when it works or is not installed.
 */
export function checkerTrouble(state: EditorState): string | null {
  const run = state.facet(checkerRuns)[0];
  if (run === undefined) return null;
  if (run.failure !== null) return CHECKER_FAILURE_PREFIX + run.failure;
  if (state.doc.length > CHECKER_MAX_CHARS) return TOO_LONG;
  return null;
}
