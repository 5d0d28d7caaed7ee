import { describe, expect, it } from "vitest";
import { makefile } from "./makefile";
import { styled, tokenize } from "./tokens.testing";

// [line, its styled tokens]
const LINES: readonly (readonly [string, readonly (readonly [string, string])[]])[] = [
  // recipe lines begin with a tab
  ["\t@echo x", [["@", "operator"]]],
  ["\tgcc -o x", [["-", "operator"]]],
  ["\t# note", [["# note", "comment"]]],
  ["\techo $(X)", [["$(X)", "variableName.special"]]],
  ["\techo '$(X)' \"a b\"", [["'$(X)'", "string"], ['"a b"', "string"]]],
  ["\techo 'open", [["'open", "string"]]],
  ["\tall: x", []],
  // a line that begins with spaces is not a recipe
  ["  @echo x", []],
  ["  CFLAGS = 1", [["CFLAGS", "variableName.definition"], ["=", "operator"]]],
  // definitions, targets, directives
  ["CFLAGS ?= -O2", [["CFLAGS", "variableName.definition"], ["?=", "operator"]]],
  ["x::=y", [["x", "variableName.definition"], ["::=", "operator"]]],
  ["CC := gcc", [["CC", "variableName.definition"], [":=", "operator"]]],
  ["all: main.o", [["all", "labelName"], [":", "operator"]]],
  ["foo bar:: baz", [["foo bar", "labelName"], ["::", "operator"]]],
  ["-include deps.mk", [["-include", "keyword"]]],
  ["else", [["else", "keyword"]]],
  ["export X = 1", [["export", "keyword"], ["=", "operator"]]],
  ["includes: x", [["includes", "labelName"], [":", "operator"]]],
  ["a = b # c", [["a", "variableName.definition"], ["=", "operator"], ["# c", "comment"]]],
  // variable references
  ["$(call f,$(x))", [["$(call f,$(x))", "variableName.special"]]],
  [
    "x = ${A}$@$$",
    [
      ["x", "variableName.definition"],
      ["=", "operator"],
      ["${A}", "variableName.special"],
      ["$@", "variableName.special"],
      ["$$", "variableName.special"],
    ],
  ],
  ["x = $(open (a", [["x", "variableName.definition"], ["=", "operator"], ["$(open (a", "variableName.special"]]],
  ["x = $", [["x", "variableName.definition"], ["=", "operator"], ["$", "variableName.special"]]],
  ["$(x) = 1", [["$(x)", "variableName.special"], ["=", "operator"]]],
];

describe("makefile mode", () => {
  it.each(LINES)("%j", (line, tokens) => {
    expect(styled(makefile, line)).toEqual(tokens);
  });

  it("decides at each line whether it is a recipe", () => {
    const lines = tokenize(makefile, "all:\n\t@cc\nx = 1\n\n\t-rm");
    expect(lines.map((tokens) => tokens.filter(([, s]) => s !== null))).toEqual([
      [["all", "labelName"], [":", "operator"]],
      [["@", "operator"]],
      [["x", "variableName.definition"], ["=", "operator"]],
      [],
      [["-", "operator"]],
    ]);
  });

  it("leaves the rest of a rule line unstyled, one character at a time", () => {
    expect(tokenize(makefile, "all: ab")[0]).toEqual([["all", "labelName"], [":", "operator"], ["a", null], ["b", null]]);
  });

  it("names the comment marker for the editor's comment command", () => {
    expect(makefile.name).toBe("makefile");
    expect(makefile.languageData).toEqual({ commentTokens: { line: "#" } });
  });
});
