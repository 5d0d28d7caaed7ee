// The window's start-up: what it loads from the native side, the paths queued for it, and
// everything it follows afterwards. Answers the clean-up that undoes every subscription.
import { closeThisWindow } from "../documents/close";
import { openPaths } from "../documents/open";
import { POLL_MS, checkDisk } from "../documents/reload";
import { sanitizePrefs } from "../prefs";
import { listen, type Unlisten } from "../shell/core";
import { onCloseRequested, onFilesDropped, onFocusChanged, onThemeChanged } from "../shell/window";
import { DARK_QUERY, type WindowState } from "./windowState";

/** The window's native menu bar, as start-up and focus handling use it. */
export interface WindowMenu {
  /** Builds and installs the bar for the application information and checker status. */
  install(): Promise<void>;
  setRecent(list: readonly string[]): void;
  /** Makes this window's bar the one that acts again. */
  activate(): void;
}

export function startWindow(win: WindowState, menu: WindowMenu): () => void {
  const { ws } = win;
  let cancelled = false;
  const unlisteners: Unlisten[] = [];
  const keep = (unlisten: Unlisten) => {
    if (cancelled) unlisten();
    else unlisteners.push(unlisten);
  };
  // A window that is being destroyed takes nothing more: what stays queued for it goes on to
  // another window once it is gone.
  const openLaunches = async () => {
    if (ws.closing) return;
    ws.launchesOpening += 1;
    try {
      await openPaths(ws, await ws.backend.takeLaunches().catch(() => [] as string[]));
    } finally {
      ws.launchesOpening -= 1;
    }
  };

  async function onFocusGained(): Promise<void> {
    void checkDisk(ws);
    void win.refreshSystemTheme();
    const previous = await win.refreshCheckerStatus();
    if (Boolean(previous?.installed) !== Boolean(win.checker?.installed)) {
      await menu.install().catch(() => undefined);
      menu.setRecent(ws.recent);
    }
    menu.activate();
  }

  async function start(): Promise<void> {
    // First of all, so that no window whose start-up stops halfway closes without asking.
    keep(
      await onCloseRequested(async (request) => {
        if (ws.closing) return;
        request.preventDefault();
        await closeThisWindow(ws);
      }),
    );
    const [info, prefs, recent] = await Promise.all([
      ws.backend.appInfo(),
      ws.backend.prefsLoad().catch(() => ({})),
      ws.backend.recent().catch(() => [] as string[]),
    ]);
    if (cancelled) return;
    win.prefs.apply(sanitizePrefs(prefs), false);
    win.appInfo = info;
    ws.setRecent(recent);
    await win.refreshSystemTheme();
    win.checker = await ws.backend.kelucorrectStatus().catch(() => null);
    win.configureAllCheckers();
    try {
      await menu.install();
    } catch (error) {
      console.warn("menus", error);
    }
    menu.setRecent(ws.recent);

    await openLaunches(); // a window opened without paths gets a blank document
    if (cancelled) return;

    keep(await listen<null>("launch", () => void openLaunches()));
    keep(await listen<unknown>("prefs", (payload) => win.prefs.receive(sanitizePrefs(payload))));
    keep(await listen<string[]>("recent", (list) => ws.setRecent(list)));
    keep(await onFilesDropped((paths) => paths.length > 0 && void openPaths(ws, paths)));
    keep(await onFocusChanged((focused) => focused && void onFocusGained()));
    keep(await onThemeChanged(() => void win.refreshSystemTheme()));
    const media = matchMedia(DARK_QUERY);
    const onScheme = () => void win.refreshSystemTheme();
    media.addEventListener("change", onScheme);
    keep(() => media.removeEventListener("change", onScheme));
    const timer = setInterval(() => void checkDisk(ws), POLL_MS);
    keep(() => clearInterval(timer));

    // What arrived while the window was not listening yet: paths queued after the first take
    // (their launcher was told "ok"), and preferences or recent files another window changed.
    await openLaunches();
    const [later, laterRecent] = await Promise.all([
      ws.backend.prefsLoad().catch(() => null),
      ws.backend.recent().catch(() => null),
    ]);
    if (cancelled) return;
    if (later !== null) win.prefs.receive(sanitizePrefs(later));
    if (laterRecent !== null) ws.setRecent(laterRecent);
  }

  start().catch((error) => console.error("démarrage", error));
  return () => {
    cancelled = true;
    win.prefs.dispose();
    for (const unlisten of unlisteners.splice(0)) unlisten();
  };
}
