// For the saving and closing tests: a window whose files nobody else writes, and a file opened in it.
import type { EditorTarget } from "../editor/editor";
import { openPath } from "./open";
import { type TestWindow, readResult, testWindow as heldWindow } from "./workspace.testing";

export const GONE = { exists: false, mtime: 0, size: 0 };

/** A window whose files nobody else writes: a save's look at the disk finds what it knows. */
export function testWindow(): TestWindow {
  const t = heldWindow();
  t.disk = (paths) => paths.map((path) => t.ws.docs.find((doc) => doc.path === path)?.knownStat ?? GONE);
  return t;
}

export const stat = (mtime = 2000) => ({ exists: true, mtime, size: 1 });
export const type = (view: EditorTarget, text: string) =>
  view.dispatch({ changes: { from: view.state.doc.length, insert: text } });

export async function opened(t: TestWindow, path: string, text = "abc", changes = {}) {
  const opening = openPath(t.ws, path);
  (await t.next("readText")).resolve(readResult(text, changes));
  const doc = (await opening)!;
  (await t.next("recent")).resolve([path]);
  return doc;
}
