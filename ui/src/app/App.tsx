// The window's root: it owns the window's documents (outside React state), its preferences and
// its modal queue, and renders them again whenever a flow asks for it.
import type { KeyBinding } from "@codemirror/view";
import { useEffect, useReducer, useRef, useState } from "react";
import { backend } from "../backend";
import { showAbout } from "../components/aboutDialog";
import { Banner } from "../components/Banner";
import { showLicences } from "../components/licencesDialog";
import { showStatistics } from "../components/statisticsDialog";
import { ModalHost } from "../components/Modal";
import { openPreferences } from "../components/preferencesDialog";
import { StatusBar } from "../components/StatusBar";
import { type PickerState, StatusPicker, togglePicker } from "../components/statusPicker";
import { TabBar } from "../components/TabBar";
import { reloadDoc } from "../documents/reload";
import { closeDoc } from "../documents/save";
import { configureAllCheckers, configureChecker } from "../editor/checker";
import { setChecker } from "../editor/editor";
import { ModalQueue } from "../components/modalQueue";
import { Workspace } from "../documents/workspace";
import { keyBindings } from "../menu/keys";
import { buildMenuTemplate } from "../menu/template";
import { open as openDialog, save as saveDialog } from "../shell/dialog";
import { documentDir, homeDir, join } from "../shell/path";
import { allWindows, currentWindow } from "../shell/window";
import { checkStates } from "./checkMarks";
import { limitContextMenu } from "./contextMenu";
import { NativeMenu } from "./nativeMenu";
import { createRunCommand } from "./runCommand";
import { useCtrlWheel } from "./useCtrlWheel";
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

interface Window {
  ws: Workspace;
  state: WindowState;
  queue: ModalQueue;
  keys: KeyBinding[];
  menu: NativeMenu;
  windowMenu: WindowMenu;
  runCommand: (id: string) => void;
}

interface WindowParts {
  editors: () => HTMLElement;
  rerender: () => void;
  showCurrent: (id: number) => void;
  closePicker: () => void;
  runLatest: (id: string) => void;
}

function makeWindow({ editors, rerender, showCurrent, closePicker, runLatest }: WindowParts): Window {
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
    closePicker,
    configureChecker: (doc) => configureChecker(doc, checkerHost()),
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
  const checkerHost = () => ({ prefs: state!.prefs.current, status: state!.checker, setChecker, rerender });
  state = new WindowState(ws, () => configureAllCheckers(ws!.docs, checkerHost()));
  const menu = new NativeMenu(runLatest);
  const windowMenu: WindowMenu = {
    install: () =>
      menu.install(
        buildMenuTemplate({ writer: state!.appInfo?.writer ?? false, kelucorrect: state!.checker?.installed ?? false }),
      ),
    setRecent: (list) => void menu.setRecent(list),
    activate: () => void menu.activate().catch(() => undefined),
  };
  const runCommand = createRunCommand({
    ws,
    state,
    modalOpen: () => queue.isOpen(),
    invalidate: (id) => menu.invalidate(id),
    showDialog: (id, doc) => {
      if (id === "about") void showAbout(queue, state!.appInfo);
      else if (id === "licenses") void showLicences(queue);
      else if (doc) void showStatistics(doc, queue);
    },
    openPreferences: () =>
      void openPreferences({
        queue,
        prefs: state!.prefs.current,
        current: () => state!.prefs.current,
        applyPrefs: (prefs) => state!.prefs.apply(prefs),
      }),
  });
  return { ws, state, queue, keys, menu, windowMenu, runCommand };
}

export function App() {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const [currentId, setCurrentId] = useState(0);
  const [picker, setPicker] = useState<PickerState | null>(null);
  const editorsRef = useRef<HTMLDivElement>(null);
  const runCommandRef = useRef<(id: string) => void>(() => undefined);
  const windowRef = useRef<Window | null>(null);
  windowRef.current ??= makeWindow({
    editors: () => editorsRef.current!,
    rerender,
    showCurrent: setCurrentId,
    closePicker: () => setPicker(null),
    runLatest: (id) => runCommandRef.current(id),
  });
  const { ws, state, queue, menu, windowMenu, runCommand } = windowRef.current;
  runCommandRef.current = runCommand;
  useCtrlWheel(editorsRef, runCommand);
  const doc = ws.docById(currentId) ?? null;
  const prefs = state.prefs.current;
  const dark = state.dark();

  useEffect(() => startWindow(state, windowMenu), [state, windowMenu]);
  useEffect(() => void menu.setRecent(ws.recent), [menu, ws.recent]);
  // After every render: the menu's check marks follow the window's state.
  useEffect(() => {
    if (state.prefs.loaded) menu.setChecked(checkStates(prefs, state.checker, doc));
  });
  useEffect(limitContextMenu, []);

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
      <TabBar
        docs={ws.docs}
        currentId={currentId}
        onActivate={(id) => ws.activateDoc(id)}
        onClose={(d) => void closeDoc(ws, d)}
        onCommand={runCommand}
      />
      <Banner
        doc={doc}
        onReload={(d) => void reloadDoc(ws, d, undefined, false)}
        onDismiss={(d) => {
          d.banner = null;
          rerender();
        }}
      />
      <div className="editors" ref={editorsRef} />
      <StatusBar
        doc={doc}
        prefs={prefs}
        checkerStatus={state.checker}
        flash={ws.flashText}
        onCommand={runCommand}
        onTogglePicker={(kind, event) => setPicker(togglePicker(picker, kind, event))}
      />
      {picker && doc && (
        <StatusPicker
          picker={picker}
          doc={doc}
          onChange={setPicker}
          runCommand={runCommand}
          focusEditor={() => doc.view.focus()}
        />
      )}
      <ModalHost queue={queue} />
    </div>
  );
}
