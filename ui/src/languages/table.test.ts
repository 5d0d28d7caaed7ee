import { ensureSyntaxTree, language } from "@codemirror/language";
import { EditorState, type Extension } from "@codemirror/state";
import { classHighlighter, highlightTree } from "@lezer/highlight";
import { describe, expect, it } from "vitest";
import { LANGUAGES } from "./table";

function stateWith(extension: Extension, doc: string): EditorState {
  return EditorState.create({ doc, extensions: extension });
}

/** The highlight classes of each styled stretch of the text, in order. */
function highlighted(state: EditorState): [string, string][] {
  const tree = ensureSyntaxTree(state, state.doc.length, 5000);
  if (!tree) throw new Error("no syntax tree");
  const out: [string, string][] = [];
  highlightTree(tree, classHighlighter, (from, to, classes) => out.push([state.sliceDoc(from, to), classes]));
  return out;
}

describe("language loaders", () => {
  it("leaves plain text without a loader and gives every other entry one", () => {
    expect(LANGUAGES.filter((lang) => !lang.load).map((lang) => lang.id)).toEqual(["plain"]);
    expect(LANGUAGES).toHaveLength(30);
  });

  it.each(LANGUAGES.filter((lang) => lang.load).map((lang) => [lang.id, lang] as const))(
    "%s loads an editor language, a new value on every call",
    async (_, lang) => {
      const first = await lang.load!();
      const second = await lang.load!();
      expect(second).not.toBe(first);
      expect(stateWith(first, "x").facet(language)).not.toBeNull();
    },
  );

  it("colours Makefiles and logs through the highlighting tags their style names name", async () => {
    const byId = (id: string) => LANGUAGES.find((lang) => lang.id === id)!;
    const make = stateWith(await byId("makefile").load!(), "CC ?= gcc\nall: $(CC)\n\t@echo 'x' # y\nifdef X");
    expect(highlighted(make)).toEqual([
      ["CC", "tok-variableName tok-definition"],
      ["?=", "tok-operator"],
      ["all", "tok-labelName"],
      [":", "tok-operator"],
      ["$(CC)", "tok-variableName2"],
      ["@", "tok-operator"],
      ["'x'", "tok-string"],
      ["# y", "tok-comment"],
      ["ifdef", "tok-keyword"],
    ]);
    const log = stateWith(await byId("log").load!(), 'Jan  2 ERROR WARN INFO DEBUG http://a "s" 0xFF');
    expect(highlighted(log).map(([, classes]) => classes)).toEqual([
      "tok-number",
      "tok-invalid",
      "tok-keyword",
      "tok-atom",
      "tok-comment",
      "tok-link",
      "tok-string",
      "tok-number",
    ]);
  });
});
