// What one window is made of: its documents, its state, its modal queue, its key bindings, its
// native menu bar and its command dispatch, wired to one another and to the shell.
import type { KeyBinding } from "@codemirror/view";
import { backend } from "../backend";
import { showAbout } from "../components/AboutDialog";
import { showLicences } from "../components/LicencesDialog";
import { ModalQueue } from "../documents/modalQueue";
import { openPreferences } from "../components/PreferencesDialog";
import { showStatistics } from "../components/StatisticsDialog";
import { Workspace } from "../documents/workspace";
import { configureAllCheckers, configureChecker } from "../documents/checking";
import { setChecker } from "../editor/editor";
import { keyBindings } from "../menu/keys";
import { buildMenuTemplate } from "../menu/template";
import { open as openDialog, save as saveDialog } from "../shell/dialog";
import * as shellMenu from "../shell/menu";
import { documentDir, homeDir, join } from "../shell/path";
import { allWindows, currentWindow } from "../shell/window";
import { NativeMenu } from "./nativeMenu";
import { createRunCommand } from "./runCommand";
import type { WindowMenu } from "./startup";
import { WindowState } from "./windowState";

/** Every other window of the program is asked to close; failures are ignored. */
async function closeOtherWindows(): Promise<void> {
  const own = currentWindow().label;
  for (const other of await allWindows()) {
    if (other.label !== own) await other.close().catch(() => undefined);
  }
}

export interface Window {
  ws: Workspace;
  state: WindowState;
  queue: ModalQueue;
  keys: KeyBinding[];
  menu: NativeMenu;
  windowMenu: WindowMenu;
  runCommand: (id: string) => void;
}

export interface WindowParts {
  editors: () => HTMLElement;
  rerender: () => void;
  showCurrent: (id: number) => void;
  closePicker: () => void;
  runLatest: (id: string) => void;
}

export function makeWindow({ editors, rerender, showCurrent, closePicker, runLatest }: WindowParts): Window {
  let ws: Workspace | null = null;
  let state: WindowState | null = null;
  const queue = new ModalQueue(() => ws?.currentDoc()?.editor.view?.focus());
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
  const checkerHost = () => ({
    backend: ws!.backend,
    prefs: state!.prefs.current,
    status: state!.checker,
    setChecker,
    rerender,
  });
  state = new WindowState(ws, () => configureAllCheckers(ws!.docs, checkerHost()));
  const menu = new NativeMenu(runLatest, shellMenu, rerender);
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
