import { describe, expect, it } from "vitest";
import { CHECKER_MAX_CHARS, checkerApplies } from "./checker";

describe("checkerApplies", () => {
  it.each([
    ["plain", true, 0, true],
    ["markdown", true, CHECKER_MAX_CHARS, true],
    ["markdown", true, CHECKER_MAX_CHARS + 1, false],
    ["json", true, 10, false],
    ["plain", false, 10, false],
  ])("%s, enabled %s, %i units: %s", (lang, enabled, length, applies) => {
    expect(checkerApplies(lang, enabled, length)).toBe(applies);
  });
});
