import { describe, expect, it } from "vitest";
import { logfile } from "./logmode";
import { styled, tokenize } from "./tokens.testing";

// [line, its styled tokens]
const LINES: readonly (readonly [string, readonly (readonly [string, string])[]])[] = [
  // time stamps
  ["2024-05-01T12:00:00.123+02:00 x", [["2024-05-01T12:00:00.123+02:00", "number"]]],
  ["2024-05-01 12:00", [["2024-05-01 12:00", "number"]]],
  ["2024-05-01T12:00:00Z", [["2024-05-01T12:00:00Z", "number"]]],
  ["05/01/24", [["05/01/24", "number"]]],
  ["12:00:00,5", [["12:00:00,5", "number"]]],
  ["May  1 sshd", [["May  1", "number"]]],
  ["x May  1", []],
  ["[   12.345678] usb", [["[   12.345678]", "number"]]],
  // severities, case-sensitive and whole words only
  [
    "ERROR ERR FAILED Échec erreur",
    [["ERROR", "invalid"], ["ERR", "invalid"], ["FAILED", "invalid"], ["Échec", "invalid"], ["erreur", "invalid"]],
  ],
  ["Error error ERRORS", []],
  ["WARNING Avertissement attention", [["WARNING", "keyword"], ["Avertissement", "keyword"], ["attention", "keyword"]]],
  ["OK FINEST", [["OK", "atom"], ["FINEST", "comment"]]],
  ["[ERROR] level=ERROR", []],
  ["ERROR: disk", [["ERROR", "invalid"]]],
  ["a ERROR b", [["ERROR", "invalid"]]],
  ["12:00:00 ERROR", [["12:00:00", "number"], ["ERROR", "invalid"]]],
  ["échecs", []],
  // addresses and literals
  ["see https://example.org/a?b=1 now", [["https://example.org/a?b=1", "link"]]],
  ["10.0.0.1:8080", [["10.0.0.1:8080", "number"]]],
  ["10.10.10.10", [["10.10.10", "number"]]],
  ["0x1F 0x1G", [["0x1F", "number"]]],
  ["404 3.14", []],
  ['"a \\" b" c', [['"a \\" b"', "string"]]],
  ['"never closed', []],
];

describe("log mode", () => {
  it.each(LINES)("%j", (line, tokens) => {
    expect(styled(logfile, line)).toEqual(tokens);
  });

  it("leaves the rest of an IPv4-like date plain and takes glued words with their first character", () => {
    expect(tokenize(logfile, "10.10.10.10 [ERROR]")[0]).toEqual([
      ["10.10.10", "number"],
      [".10", null],
      ["[ERROR", null],
      ["]", null],
    ]);
  });

  it("has no state and no language data", () => {
    expect(logfile.name).toBe("log");
    expect(logfile.startState).toBeUndefined();
    expect(logfile.languageData).toBeUndefined();
  });
});
