// The window's root: it owns the window's documents (outside React state), its preferences and
// its modal queue, and renders them again whenever a flow asks for it.
import type { KeyBinding } from "@codemirror/view";
import { useEffect, useReducer, useRef, useState } from "react";
import { type AppInfo, backend } from "../backend";
import { ModalHost } from "../components/Modal";
import { ModalQueue } from "../components/modalQueue";
import { type Doc } from "../documents/doc";
import { Workspace } from "../documents/workspace";
import { keyBindings } from "../menu/keys";
import { DEFAULT_PREFS, type Prefs, isDark } from "../prefs";
import { open as openDialog } from "../shell/dialog";
import { documentDir, homeDir } from "../shell/path";
import { currentWindow } from "../shell/window";
import { startWindow } from "./startup";
import "./app.css";

/** What the window keeps besides its documents; flows read it through references. */
export interface WindowState {
  prefs: Prefs;
  prefsLoaded: boolean;
  systemDark: boolean | null;
  appInfo: AppInfo | null;
}

export function App() {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const [currentId, setCurrentId] = useState(0);
  const editorsRef = useRef<HTMLDivElement>(null);
  const state = useRef<WindowState>({
    prefs: DEFAULT_PREFS,
    prefsLoaded: false,
    systemDark: null,
    appInfo: null,
  });
  const runCommandRef = useRef<(id: string) => void>(() => undefined);
  const keys = useRef<KeyBinding[] | null>(null);
  keys.current ??= keyBindings((id) => runCommandRef.current(id));
  const workspace = useRef<Workspace | null>(null);
  const queue = useRef<ModalQueue | null>(null);

  if (queue.current === null) {
    queue.current = new ModalQueue(() => workspace.current?.currentDoc()?.view.focus());
  }
  if (workspace.current === null) {
    const modals = queue.current;
    workspace.current = new Workspace({
      backend,
      editors: () => editorsRef.current!,
      prefs: () => state.current.prefs,
      dark: () => isDark(state.current.prefs.theme, state.current.systemDark),
      platform: () => state.current.appInfo?.platform ?? "",
      keys: () => keys.current!,
      showCurrent: setCurrentId,
      rerender,
      setTitle: (title) => void currentWindow().setTitle(title).catch(() => undefined),
      modalOpen: () => modals.isOpen(),
      closePicker: () => undefined,
      configureChecker: (doc: Doc) => void doc,
      ask: (title, body, buttons, options) => modals.ask(title, body, buttons, options),
      showMessage: (title, body) => modals.showMessage(title, body),
      openDialog,
      documentDir,
      homeDir,
    });
  }
  const ws = workspace.current;

  useEffect(() => startWindow(ws, state.current), [ws]);
  void currentId;

  return (
    <div className="app">
      <div className="editors" ref={editorsRef} />
      <ModalHost queue={queue.current} />
    </div>
  );
}
