import { type Diagnostic, forEachDiagnostic, setDiagnostics } from "@codemirror/lint";
import { EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { describe, expect, it } from "vitest";
import type { CheckerRemark } from "../backend";
import { remarkKey, severityOf, toDiagnostics } from "./checkerRemarks";

const remark = (fields: Partial<CheckerRemark>): CheckerRemark => ({
  from: 0,
  to: 3,
  category: "Spelling",
  severity: "error",
  message: "Mot inconnu",
  suggestions: [],
  rule: "R1",
  ...fields,
});

const summary = (d: Diagnostic) => ({
  from: d.from,
  to: d.to,
  severity: d.severity,
  source: d.source,
  message: d.message,
  actions: d.actions?.map((a) => a.name),
});

describe("severityOf and remarkKey", () => {
  it.each([
    ["Spelling", "error"],
    ["Grammar", "hint"],
    ["Typography", "warning"],
    ["Style", "warning"],
    ["Regional", "warning"],
    ["Punctuation", "warning"],
    ["", "warning"],
  ])("%j is a %s", (category, severity) => {
    expect(severityOf(category)).toBe(severity);
  });

  it("joins the rule and the text with a NUL, so no two pairs share a key", () => {
    expect(remarkKey("R1", "mot")).toBe("R1\u0000mot");
    expect(remarkKey("R1", "mot")).not.toBe(remarkKey("R1m", "ot"));
  });
});

describe("toDiagnostics", () => {
  const text = "Le 😀 chatt noir"; // the emoji is two UTF-16 units: "chatt" is 6..11

  it.each([
    [
      "a spelling remark",
      remark({ from: 6, to: 11, suggestions: ["chat"] }),
      {
        from: 6,
        to: 11,
        severity: "error",
        source: "KeluCorrect · Orthographe",
        message: "Mot inconnu",
        actions: ["chat", "Ignorer"],
      },
    ],
    [
      "a grammar remark",
      remark({ category: "Grammar" }),
      { severity: "hint", source: "KeluCorrect · Grammaire" },
    ],
    [
      "a regional remark",
      remark({ category: "Regional" }),
      { severity: "warning", source: "KeluCorrect · Particularité régionale" },
    ],
    [
      "an unknown category",
      remark({ category: "Mystery" }),
      { severity: "warning", source: "KeluCorrect" },
    ],
    [
      "a category named like an object member",
      remark({ category: "toString" }),
      { source: "KeluCorrect" },
    ],
    ["an empty message", remark({ message: "" }), { message: "Remarque d'KeluCorrect" }],
    [
      "seven suggestions",
      remark({ suggestions: ["a", "b", "c", "d", "e", "f", "g"] }),
      {
        actions: ["a", "b", "c", "d", "e", "Ignorer"],
      },
    ],
    [
      "a range ending at the text's end",
      remark({ from: 12, to: text.length }),
      { from: 12, to: 16 },
    ],
  ])("makes %s", (_, input, expected) => {
    const [diagnostic, ...rest] = toDiagnostics([input], text, new Set());
    expect(rest).toEqual([]);
    expect(summary(diagnostic)).toMatchObject(expected);
  });

  it.each([
    ["from = to", remark({ from: 4, to: 4 })],
    ["to before from", remark({ from: 5, to: 4 })],
    ["to past the end", remark({ from: 12, to: text.length + 1 })],
    ["a negative from", remark({ from: -1, to: 2 })],
    ["offsets that are not whole numbers", remark({ from: 1.5, to: 3 })],
  ])("drops a remark with %s", (_, input) => {
    expect(toDiagnostics([input], text, new Set())).toEqual([]);
  });

  it("keeps the checker's order and leaves out ignored rule and text pairs only", () => {
    const ignored = new Set([remarkKey("R1", "Le")]);
    const remarks = [
      remark({ from: 6, to: 11, rule: "R2" }),
      remark({ from: 0, to: 2, rule: "R1" }),
      remark({ from: 0, to: 2, rule: "R3" }),
    ];
    expect(toDiagnostics(remarks, text, ignored).map((d) => [d.from, d.to])).toEqual([
      [6, 11],
      [0, 2],
    ]);
  });
});

describe("remark actions in a view", () => {
  const viewOf = (doc: string) => new EditorView({ state: EditorState.create({ doc }) });
  const shown = (view: EditorView) => {
    const out: [number, number, string][] = [];
    forEachDiagnostic(view.state, (d, from, to) => out.push([from, to, d.message]));
    return out;
  };
  const action = (view: EditorView, at: number, name: string) => {
    let found: (() => void) | null = null;
    forEachDiagnostic(view.state, (d, from, to) => {
      const act = d.actions?.find((a) => a.name === name);
      if (from === at && act) found = () => act.apply(view, from, to);
    });
    if (!found) throw new Error(`no action ${name} at ${at}`);
    (found as () => void)();
  };

  it("replaces the remark's current range with the chosen suggestion", () => {
    const view = viewOf("un chatt");
    view.dispatch(
      setDiagnostics(
        view.state,
        toDiagnostics([remark({ from: 3, to: 8, suggestions: ["chat"] })], "un chatt", new Set()),
      ),
    );
    view.dispatch({ changes: { from: 0, insert: "Voici " } });
    action(view, 9, "chat");
    expect(view.state.doc.toString()).toBe("Voici un chat");
  });

  it('"Ignorer" removes the remark and its twins at once, and remembers the rule and text', () => {
    const text = "chatt et chatt, chatt";
    const view = viewOf(text);
    const ignored = new Set<string>();
    const remarks = [
      remark({ from: 0, to: 5, message: "" }),
      // The same message over the same text, from another rule: a twin.
      remark({ from: 9, to: 14, message: "", rule: "R9" }),
      // The same text with another message stays.
      remark({ from: 16, to: 21, message: "Autre" }),
    ];
    view.dispatch(setDiagnostics(view.state, toDiagnostics(remarks, text, ignored)));
    action(view, 0, "Ignorer");
    expect(shown(view)).toEqual([[16, 21, "Autre"]]);
    expect([...ignored]).toEqual([remarkKey("R1", "chatt")]);
    // Another document's next check leaves it out, but not the same word under another rule.
    const later = [
      remark({ from: 4, to: 9, message: "R1" }),
      remark({ from: 4, to: 9, rule: "R2", message: "R2" }),
    ];
    expect(toDiagnostics(later, "Mon chatt", ignored).map((d) => d.message)).toEqual(["R2"]);
  });
});
