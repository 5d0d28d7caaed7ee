// The checker's remarks as editor diagnostics: severity, source line, suggestions and "Ignorer",
// and the window's set of remarks the user chose to ignore.
import { type Action, type Diagnostic, forEachDiagnostic, setDiagnostics } from "@codemirror/lint";
import type { EditorView } from "@codemirror/view";
import type { CheckerRemark } from "../backend";

export const CATEGORY_LABELS: Readonly<Record<string, string>> = Object.freeze({
  Spelling: "Orthographe",
  Grammar: "Grammaire",
  Typography: "Typographie",
  Style: "Style",
  Regional: "Particularité régionale",
});

/** Suggestions offered per remark; the checker may send more. */
const MAX_SUGGESTIONS = 5;

const EMPTY_MESSAGE = "Remarque d'KeluCorrect";

export function severityOf(category: string): Diagnostic["severity"] {
  if (category === "Spelling") return "error";
  if (category === "Grammar") return "hint";
  return "warning";
}

/** Identifies a remark across documents: the rule and the text it covers, NUL between. */
export function remarkKey(rule: string, text: string): string {
  return `${rule}\u0000${text}`;
}

/** The remarks ignored in this window, shared by its documents while the page lives. */
export const ignoredRemarks = new Set<string>();

function sourceOf(category: string): string {
  return Object.hasOwn(CATEGORY_LABELS, category)
    ? `KeluCorrect · ${CATEGORY_LABELS[category]}`
    : "KeluCorrect";
}

function suggestionAction(text: string): Action {
  return {
    name: text,
    apply: (view, from, to) => view.dispatch({ changes: { from, to, insert: text } }),
  };
}

/** Ignores the remark, and removes at once every diagnostic shown for the same text and message. */
function ignoreAction(key: string, message: string, covered: string, ignored: Set<string>): Action {
  return {
    name: "Ignorer",
    apply: (view: EditorView) => {
      ignored.add(key);
      const kept: Diagnostic[] = [];
      forEachDiagnostic(view.state, (diagnostic, from, to) => {
        const twin = diagnostic.message === message && view.state.sliceDoc(from, to) === covered;
        if (!twin) kept.push({ ...diagnostic, from, to });
      });
      view.dispatch(setDiagnostics(view.state, kept));
    },
  };
}

/**
 * The diagnostics for the checker's remarks on `text`, in the checker's order. Remarks that cover
 * nothing or lie outside the text, and ignored ones, are left out.
 */
export function toDiagnostics(
  remarks: readonly CheckerRemark[],
  text: string,
  ignored: Set<string> = ignoredRemarks,
): Diagnostic[] {
  const diagnostics: Diagnostic[] = [];
  for (const remark of remarks) {
    const { from, to } = remark;
    if (!Number.isInteger(from) || !Number.isInteger(to) || from < 0 || to <= from) continue;
    if (to > text.length) continue;
    const covered = text.slice(from, to);
    const key = remarkKey(remark.rule, covered);
    if (ignored.has(key)) continue;
    const message = remark.message === "" ? EMPTY_MESSAGE : remark.message;
    diagnostics.push({
      from,
      to,
      severity: severityOf(remark.category),
      source: sourceOf(remark.category),
      message,
      actions: [
        ...remark.suggestions.slice(0, MAX_SUGGESTIONS).map(suggestionAction),
        ignoreAction(key, message, covered, ignored),
      ],
    });
  }
  return diagnostics;
}
