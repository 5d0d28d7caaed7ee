// The window's root: it owns the window's documents (outside React state), its preferences and
// its modal queue, and renders them again whenever a flow asks for it.
import type { KeyBinding } from "@codemirror/view";
import { useEffect, useReducer, useRef, useState } from "react";
import { backend } from "../backend";
import { ModalHost } from "../components/Modal";
import { ModalQueue } from "../components/modalQueue";
import { Workspace } from "../documents/workspace";
import { keyBindings } from "../menu/keys";
import { open as openDialog, save as saveDialog } from "../shell/dialog";
import { documentDir, homeDir, join } from "../shell/path";
import { allWindows, currentWindow } from "../shell/window";
import { createRunCommand } from "./runCommand";
import { type WindowMenu, startWindow } from "./startup";
import { WindowState, restyleEditors } from "./windowState";
import "./app.css";

/** Every other window of the program is asked to close; failures are ignored. */
async function closeOtherWindows(): Promise<void> {
  const own = currentWindow().label;
  for (const other of await allWindows()) {
    if (other.label !== own) await other.close().catch(() => undefined);
  }
}

// Until the window has its native menu bar.
const NO_MENU: WindowMenu = {
  install: async () => undefined,
  setRecent: () => undefined,
  activate: () => undefined,
};

interface Window {
  ws: Workspace;
  state: WindowState;
  queue: ModalQueue;
  keys: KeyBinding[];
  runCommand: (id: string) => void;
}

function makeWindow(
  editors: () => HTMLElement,
  rerender: () => void,
  showCurrent: (id: number) => void,
  runLatest: (id: string) => void,
): Window {
  let ws: Workspace | null = null;
  let state: WindowState | null = null;
  const queue = new ModalQueue(() => ws?.currentDoc()?.view.focus());
  const keys = keyBindings(runLatest);
  ws = new Workspace({
    backend,
    editors,
    prefs: () => state!.prefs.current,
    dark: () => state!.dark(),
    platform: () => state!.appInfo?.platform ?? "",
    keys: () => keys,
    showCurrent,
    rerender,
    setTitle: (title) => void currentWindow().setTitle(title).catch(() => undefined),
    modalOpen: () => queue.isOpen(),
    closePicker: () => undefined,
    configureChecker: () => undefined,
    ask: (title, body, buttons, options) => queue.ask(title, body, buttons, options),
    showMessage: (title, body) => queue.showMessage(title, body),
    openDialog,
    saveDialog,
    joinPath: (folder, name) => join(folder, name),
    documentDir,
    homeDir,
    destroyWindow: () => currentWindow().destroy(),
    closeOtherWindows,
    flushPrefs: () => state!.prefs.flush(),
  });
  state = new WindowState(ws, () => undefined);
  const runCommand = createRunCommand({
    ws,
    state,
    modalOpen: () => queue.isOpen(),
    invalidate: () => undefined,
    openPreferences: () => undefined,
  });
  return { ws, state, queue, keys, runCommand };
}

export function App() {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const [, setCurrentId] = useState(0);
  const editorsRef = useRef<HTMLDivElement>(null);
  const runCommandRef = useRef<(id: string) => void>(() => undefined);
  const windowRef = useRef<Window | null>(null);
  windowRef.current ??= makeWindow(
    () => editorsRef.current!,
    rerender,
    setCurrentId,
    (id) => runCommandRef.current(id),
  );
  const { ws, state, queue } = windowRef.current;
  runCommandRef.current = windowRef.current.runCommand;
  const prefs = state.prefs.current;
  const dark = state.dark();

  useEffect(() => startWindow(state, NO_MENU), [state]);

  useEffect(() => {
    if (!state.prefs.loaded) return;
    const root = document.documentElement;
    root.classList.toggle("dark", dark);
    root.style.colorScheme = dark ? "dark" : "light";
    restyleEditors(ws, prefs, dark);
    const theme = prefs.theme === "system" && !state.nativeTheme ? null : dark ? "dark" : "light";
    currentWindow().setTheme(theme).catch(() => undefined);
  }, [ws, state, prefs, dark]);

  return (
    <div className="app">
      <div className="editors" ref={editorsRef} />
      <ModalHost queue={queue} />
    </div>
  );
}
