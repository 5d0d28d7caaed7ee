// The program's windows as the page sees them, and the notifications of its own window.
import { invoke, listen, windowLabel, type Unlisten } from "./core";

export type Theme = "dark" | "light";

/** A close request of the window; prevented, the window stays open. */
export interface CloseRequest {
  preventDefault(): void;
}

export interface AppWindow {
  readonly label: string;
  title(): Promise<string>;
  setTitle(title: string): Promise<void>;
  theme(): Promise<Theme>;
  /** null hands the choice back to the desktop. */
  setTheme(theme: Theme | null): Promise<void>;
  /** Asks the window to close: its page receives the close request. */
  close(): Promise<void>;
  /** Closes the window without a close request. */
  destroy(): Promise<void>;
}

function windowNamed(label: string): AppWindow {
  const call = <T>(operation: string, args: Record<string, unknown> = {}) =>
    invoke<T>(`shell:window.${operation}`, { label, ...args });
  return {
    label,
    title: () => call<string>("title"),
    setTitle: (title) => call<void>("set_title", { title }),
    theme: () => call<Theme>("theme"),
    setTheme: (theme) => call<void>("set_theme", { theme }),
    close: () => call<void>("close"),
    destroy: () => call<void>("destroy"),
  };
}

export function currentWindow(): AppWindow {
  return windowNamed(windowLabel());
}

/** Every open window of the program, in opening order. */
export async function allWindows(): Promise<AppWindow[]> {
  const list = await invoke<{ label: string }[]>("shell:window.list");
  return list.map((entry) => windowNamed(entry.label));
}

/**
 * Runs handler on each close request of this window. Once it is listening the window no longer
 * closes by itself: unless the handler prevents it, the window is destroyed after the handler.
 */
export function onCloseRequested(
  handler: (request: CloseRequest) => void | Promise<void>,
): Promise<Unlisten> {
  return listen<null>("kelu:close-requested", async () => {
    let prevented = false;
    await handler({ preventDefault: () => (prevented = true) });
    if (!prevented) await currentWindow().destroy();
  });
}

export function onFocusChanged(handler: (focused: boolean) => void): Promise<Unlisten> {
  return listen<boolean>("kelu:focus", handler);
}

export function onThemeChanged(handler: (theme: Theme) => void): Promise<Unlisten> {
  return listen<Theme>("kelu:theme", handler);
}

/** Files dropped on the window, as paths. */
export function onFilesDropped(handler: (paths: string[]) => void): Promise<Unlisten> {
  return listen<{ paths: string[] }>("kelu:drop", (payload) => handler(payload.paths));
}
