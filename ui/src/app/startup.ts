// The window's start-up: what it loads from the native side, the paths queued for it, and the
// events it follows afterwards. Answers the clean-up that undoes every subscription.
import { sanitizePrefs } from "../prefs";
import { openPaths } from "../documents/open";
import type { Workspace } from "../documents/workspace";
import { listen, type Unlisten } from "../shell/core";
import { onFilesDropped } from "../shell/window";
import type { WindowState } from "./App";

export function startWindow(ws: Workspace, state: WindowState): () => void {
  let cancelled = false;
  const unlisteners: Unlisten[] = [];
  const keep = (unlisten: Unlisten) => {
    if (cancelled) unlisten();
    else unlisteners.push(unlisten);
  };

  async function start(): Promise<void> {
    const [info, prefs, recent] = await Promise.all([
      ws.backend.appInfo(),
      ws.backend.prefsLoad().catch(() => ({})),
      ws.backend.recent().catch(() => [] as string[]),
    ]);
    if (cancelled) return;
    state.prefs = sanitizePrefs(prefs);
    state.prefsLoaded = true;
    state.appInfo = info;
    ws.recent = recent;
    ws.rerender();

    const launched = await ws.backend.takeLaunches().catch(() => [] as string[]);
    if (cancelled) return;
    if (launched.length > 0) await openPaths(ws, launched);
    else ws.newDoc();

    keep(
      await listen<null>("launch", () => {
        void ws.backend.takeLaunches().then((paths) => openPaths(ws, paths), () => undefined);
      }),
    );
    keep(
      await listen<string[]>("recent", (list) => {
        ws.recent = list;
        ws.rerender();
      }),
    );
    keep(await onFilesDropped((paths) => paths.length > 0 && void openPaths(ws, paths)));
  }

  start().catch((error) => console.error("démarrage", error));
  return () => {
    cancelled = true;
    for (const unlisten of unlisteners.splice(0)) unlisten();
  };
}
