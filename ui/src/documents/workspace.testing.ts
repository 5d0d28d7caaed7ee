// A window's documents without a window, for the flows' tests: the native side is a fake whose
// answers the test holds back and releases, questions are answered by a script, and every dialog
// or message shown is recorded.
import { afterEach } from "vitest";
import type { FileStat, ReadResult } from "../backend";
import { DEFAULT_PREFS, type Prefs } from "../prefs";
import { type Backend, type WindowHooks, Workspace } from "./workspace";

/** A call to the fake native side, answered when the test says so. */
export interface HeldCall {
  command: string;
  args: unknown[];
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

export interface TestWindow {
  ws: Workspace;
  calls: HeldCall[];
  /** Every question and message shown, as "title: body". */
  shown: string[];
  /** Answers of the next questions, in order; "cancel" when the list is empty. */
  answers: string[];
  prefs: Prefs;
  title: string;
  /** When set, answers `statFiles` at once instead of holding the call. */
  disk: ((paths: readonly string[]) => FileStat[]) | null;
  /** Waits until a call of that command is pending and takes it. */
  next(command: string): Promise<HeldCall>;
}

export function readResult(text: string, changes: Partial<ReadResult> = {}): ReadResult {
  return {
    text,
    encoding: "UTF-8",
    bom: false,
    eol: "lf",
    mixed_eol: false,
    lossy: false,
    stat: { exists: true, mtime: 1000, size: text.length },
    readonly: false,
    ...changes,
  };
}

export const tick = () => new Promise((done) => setTimeout(done, 0));

// Windows made by the current test. Their editors go when the test ends: a view left behind keeps
// the library's timers (focus, measure), which would fire once the test's document is gone.
const made: { ws: Workspace; editors: HTMLElement }[] = [];
afterEach(() => {
  for (const { ws, editors } of made.splice(0)) {
    for (const doc of [...ws.docs]) ws.disposeDoc(doc);
    editors.remove();
  }
});

export function testWindow(hooks: Partial<WindowHooks> = {}): TestWindow {
  const editors = document.createElement("div");
  editors.className = "editors";
  document.body.append(editors);
  const calls: HeldCall[] = [];
  const held = (command: string) => (...args: unknown[]) =>
    command === "statFiles" && t.disk
      ? Promise.resolve(t.disk(args[0] as string[]))
      : new Promise((resolve, reject) => calls.push({ command, args, resolve, reject }));
  const fake = new Proxy({} as Backend, { get: (_, name) => held(String(name)) });
  const t: TestWindow = {
    ws: null as unknown as Workspace,
    calls,
    shown: [],
    answers: [],
    prefs: { ...DEFAULT_PREFS },
    title: "",
    disk: null,
    async next(command) {
      for (let i = 0; i < 50; i++) {
        const index = calls.findIndex((call) => call.command === command);
        if (index >= 0) return calls.splice(index, 1)[0];
        await tick();
      }
      throw new Error(`no call of ${command}; pending: ${calls.map((c) => c.command).join(", ")}`);
    },
  };
  const record = (title: string, body: unknown) => t.shown.push(`${title}: ${String(body)}`);
  t.ws = new Workspace({
    backend: fake,
    editors: () => editors,
    prefs: () => t.prefs,
    dark: () => false,
    platform: () => "linux",
    keys: () => [],
    showCurrent: () => undefined,
    rerender: () => undefined,
    setTitle: (title) => (t.title = title),
    modalOpen: () => false,
    closePicker: () => undefined,
    configureChecker: () => undefined,
    ask: async (title, body) => {
      record(title, body);
      return t.answers.shift() ?? "cancel";
    },
    showMessage: async (title, body) => {
      record(title, body);
      return "ok";
    },
    openDialog: held("openDialog") as WindowHooks["openDialog"],
    saveDialog: held("saveDialog") as WindowHooks["saveDialog"],
    joinPath: async (folder, name) => `${folder}/${name}`,
    documentDir: async () => "/home/ana/Documents",
    homeDir: async () => "/home/ana",
    destroyWindow: held("destroyWindow") as WindowHooks["destroyWindow"],
    closeOtherWindows: held("closeOtherWindows") as WindowHooks["closeOtherWindows"],
    flushPrefs: async () => undefined,
    ...hooks,
  });
  made.push({ ws: t.ws, editors });
  return t;
}
