import { beforeEach, describe, expect, it, vi } from "vitest";

// The real bridge needs the native side of a window, which a unit test does not have: here, and
// only here, the bridge module is replaced by a recorder of the calls it receives. The page in a
// real window is exercised by the end-to-end tests.
vi.mock("./shell/core", () => ({
  invoke: vi.fn(() => Promise.resolve("answer")),
}));

import { backend, toAppError } from "./backend";
import { invoke } from "./shell/core";

const invoked = vi.mocked(invoke);

// [call, command, argument object sent]
const CALLS: readonly (readonly [string, () => Promise<unknown>, string, Record<string, unknown>])[] = [
  ["readText(path)", () => backend.readText("/a.txt"), "read_text", { path: "/a.txt", encoding: null, force: false }],
  [
    "readText(path, encoding, force)",
    () => backend.readText("/a.txt", "KOI8-R", true),
    "read_text",
    { path: "/a.txt", encoding: "KOI8-R", force: true },
  ],
  [
    "writeText",
    () => backend.writeText("/a.txt", "x\ny", "UTF-16LE", true, "crlf"),
    "write_text",
    { path: "/a.txt", text: "x\ny", encoding: "UTF-16LE", bom: true, eol: "crlf" },
  ],
  ["statFiles", () => backend.statFiles(["/a", "/b"]), "stat_files", { paths: ["/a", "/b"] }],
  ["prefsLoad", () => backend.prefsLoad(), "prefs_load", {}],
  ["prefsSave", () => backend.prefsSave({ theme: "dark" }), "prefs_save", { prefs: { theme: "dark" } }],
  ["recent()", () => backend.recent(), "recent_files", { add: null, remove: null, clear: null }],
  ["recent({add})", () => backend.recent({ add: "/a" }), "recent_files", { add: "/a", remove: null, clear: null }],
  ["recent({remove})", () => backend.recent({ remove: "/a" }), "recent_files", { add: null, remove: "/a", clear: null }],
  ["recent({clear})", () => backend.recent({ clear: true }), "recent_files", { add: null, remove: null, clear: true }],
  ["takeLaunches", () => backend.takeLaunches(), "take_launches", {}],
  ["newWindow()", () => backend.newWindow(), "new_window", { files: [] }],
  ["newWindow(files)", () => backend.newWindow(["/a"]), "new_window", { files: ["/a"] }],
  ["openInWriter", () => backend.openInWriter("/a.odt"), "open_in_writer", { path: "/a.odt" }],
  ["appInfo", () => backend.appInfo(), "app_info", {}],
  ["systemTheme", () => backend.systemTheme(), "system_theme", {}],
  ["printPage", () => backend.printPage(), "print_page", {}],
  ["kelucorrectStatus", () => backend.kelucorrectStatus(), "kelucorrect_status", {}],
  [
    "kelucorrectCheck",
    () => backend.kelucorrectCheck("Bonjour", true),
    "kelucorrect_check",
    { text: "Bonjour", international: true },
  ],
  ["kelucorrectOpen", () => backend.kelucorrectOpen(), "kelucorrect_open", {}],
];

describe("backend", () => {
  beforeEach(() => invoked.mockClear());

  it.each(CALLS)("%s sends its command and argument object", async (_, call, command, args) => {
    await expect(call()).resolves.toBe("answer");
    expect(invoked).toHaveBeenCalledExactlyOnceWith(command, args);
    // Key order is part of what the native side receives.
    expect(Object.keys(invoked.mock.calls[0][1] ?? {})).toEqual(Object.keys(args));
  });

  it("has one wrapper per command, in the command table's order", () => {
    expect(Object.keys(backend)).toEqual([
      "readText", "writeText", "statFiles", "prefsLoad", "prefsSave", "recent", "takeLaunches",
      "newWindow", "openInWriter", "appInfo", "systemTheme", "printPage", "kelucorrectStatus",
      "kelucorrectCheck", "kelucorrectOpen",
    ]);
  });

  it("passes a rejection on unchanged", async () => {
    const rejection = { code: "notfound", message: "Fichier introuvable" };
    invoked.mockReturnValueOnce(Promise.reject(rejection));
    await expect(backend.readText("/missing")).rejects.toBe(rejection);
  });
});

describe("toAppError", () => {
  it("keeps an object that has a code and a message as the same object, extra keys included", () => {
    const large = { code: "large", message: "Fichier volumineux", size: 123 };
    expect(toAppError(large)).toBe(large);
  });

  it.each([
    ["a plain string", "KeluOffice n'est pas installé.", "KeluOffice n'est pas installé."],
    ["an object with a code and no message", { code: "large" }, "[object Object]"],
    ["an object with a message and no code", { message: "m" }, "[object Object]"],
    ["null", null, "null"],
    ["undefined", undefined, "undefined"],
    ["a number", 42, "42"],
  ])("turns %s into an io error with its text form", (_, value, message) => {
    expect(toAppError(value)).toEqual({ code: "io", message });
  });
});
