import { describe, expect, it } from "vitest";
import { accelToKey, keyBindings } from "./keys";

describe("accelToKey", () => {
  it.each([
    ["CmdOrCtrl+Shift+S", "Mod-Shift-s"],
    ["CmdOrCtrl+-", "Mod--"],
    ["CmdOrCtrl+=", "Mod-="],
    ["CmdOrCtrl+,", "Mod-,"],
    ["CmdOrCtrl+/", "Mod-/"],
    ["CmdOrCtrl+0", "Mod-0"],
    ["Alt+Up", "Alt-ArrowUp"],
    ["Alt+Down", "Alt-ArrowDown"],
    ["CmdOrCtrl+Alt+S", "Mod-Alt-s"],
    ["F3", "F3"],
    ["Shift+F3", "Shift-F3"],
    ["F7", "F7"],
  ])("%s gives %s", (accel, key) => {
    expect(accelToKey(accel)).toBe(key);
  });
});

const EXPECTED_BINDINGS: [string, string][] = [
  ["Mod-n", "new"],
  ["Mod-Shift-n", "newWindow"],
  ["Mod-o", "open"],
  ["Mod-s", "save"],
  ["Mod-Shift-s", "saveAs"],
  ["Mod-Alt-s", "saveAll"],
  ["Mod-r", "reload"],
  ["Mod-p", "print"],
  ["Mod-w", "closeTab"],
  ["Mod-Shift-w", "closeWindow"],
  ["Mod-q", "quit"],
  ["Mod-z", "undo"],
  ["Mod-y", "redo"],
  ["Mod-a", "selectAll"],
  ["Mod-Shift-d", "duplicateLine"],
  ["Mod-Shift-k", "deleteLine"],
  ["Alt-ArrowUp", "moveLineUp"],
  ["Alt-ArrowDown", "moveLineDown"],
  ["Mod-/", "toggleComment"],
  ["Mod-f", "find"],
  ["Mod-h", "replace"],
  ["F3", "findNext"],
  ["Shift-F3", "findPrev"],
  ["Mod-Shift-l", "selectAllMatches"],
  ["Mod-g", "gotoLine"],
  ["Alt-z", "wrap"],
  ["Mod-=", "zoomIn"],
  ["Mod--", "zoomOut"],
  ["Mod-0", "zoomReset"],
  ["F7", "spelling"],
  ["Mod-,", "preferences"],
  ["Mod-Shift-z", "redo"],
  ["Mod-+", "zoomIn"],
  ["Mod-Tab", "nextTab"],
  ["Mod-PageDown", "nextTab"],
  ["Mod-Shift-Tab", "prevTab"],
  ["Mod-PageUp", "prevTab"],
];

describe("keyBindings", () => {
  it("binds the 37 keys in order, each handing its id to runCommand", () => {
    const ran: string[] = [];
    const bindings = keyBindings((id) => ran.push(id));
    expect(bindings.map((b) => b.key)).toEqual(EXPECTED_BINDINGS.map(([key]) => key));
    for (const binding of bindings) {
      expect(binding.preventDefault).toBe(true);
      expect(binding.run!(null as never)).toBe(true);
    }
    expect(ran).toEqual(EXPECTED_BINDINGS.map(([, id]) => id));
  });
});
