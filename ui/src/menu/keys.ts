// The editor's key bindings, derived from the menu template.
import type { KeyBinding } from "@codemirror/view";
import { buildMenuTemplate, flattenMenu } from "./template";

export type RunCommand = (id: string) => void;

const KEY_NAMES: Record<string, string> = { CmdOrCtrl: "Mod", Up: "ArrowUp", Down: "ArrowDown" };

/** An accelerator ("CmdOrCtrl+Shift+S") in CodeMirror's key notation ("Mod-Shift-s"). */
export function accelToKey(accel: string): string {
  return accel
    .split("+")
    .map((part) => KEY_NAMES[part] ?? (part.length === 1 ? part.toLowerCase() : part))
    .join("-");
}

// Keys that no menu item shows.
const EXTRA_KEYS: readonly [string, string][] = [
  ["Mod-Shift-z", "redo"],
  ["Mod-+", "zoomIn"],
  ["Mod-Tab", "nextTab"],
  ["Mod-PageDown", "nextTab"],
  ["Mod-Shift-Tab", "prevTab"],
  ["Mod-PageUp", "prevTab"],
];

/**
 * The key bindings every editor of the window receives. They come from a template with every
 * option on, so F7 and the other keys work even where the menu bar lacks their item. Pass a
 * `runCommand` that reaches the window's latest one.
 */
export function keyBindings(runCommand: RunCommand): KeyBinding[] {
  const bound = new Map<string, string>();
  for (const { id, accel } of flattenMenu(buildMenuTemplate({ writer: true, kelucorrect: true }))) {
    if (accel === undefined) continue;
    const key = accelToKey(accel);
    if (!bound.has(key)) bound.set(key, id);
  }
  const pairs = [...bound, ...EXTRA_KEYS];
  return pairs.map(([key, id]) => ({
    key,
    preventDefault: true,
    run: () => {
      runCommand(id);
      return true;
    },
  }));
}
