// The window's root: it owns the window's documents (outside React state), its preferences and
// its modal queue, and renders them again whenever a flow asks for it.
import { useEffect, useReducer, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { Banner } from "../components/Banner";
import { ModalHost } from "../components/Modal";
import { StatusBar } from "../components/StatusBar";
import { type PickerState, StatusPicker, togglePicker } from "../components/StatusPicker";
import { TabBar } from "../components/TabBar";
import { dismissBanner, reloadDoc } from "../documents/reload";
import { closeDoc } from "../documents/close";
import { checkStates } from "./checkMarks";
import { limitContextMenu } from "./contextMenu";
import { startWindow } from "./startup";
import { useCtrlWheel } from "./useCtrlWheel";
import { type Window, makeWindow } from "./makeWindow";
import "./app.css";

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
    // Rendered at once, so that a new tab's label is drawn in the same frame as its text.
    showCurrent: (id) => flushSync(() => setCurrentId(id)),
    closePicker: () => setPicker(null),
    runLatest: (id) => runCommandRef.current(id),
  });
  const { ws, state, queue, menu, windowMenu, runCommand } = windowRef.current;
  runCommandRef.current = runCommand;
  useCtrlWheel(editorsRef, runCommand);
  const doc = ws.docById(currentId) ?? null;
  const prefs = state.prefs.current;

  useEffect(() => startWindow(state, windowMenu), [state, windowMenu]);
  useEffect(() => void menu.setRecent(ws.recent), [menu, ws.recent]);
  // After every render: the menu's check marks follow the window's state.
  useEffect(() => {
    if (state.prefs.loaded) menu.setChecked(checkStates(prefs, state.checker, doc));
  });
  useEffect(limitContextMenu, []);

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
        onDismiss={(d) => dismissBanner(ws, d)}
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
          focusEditor={() => doc.editor.view?.focus()}
        />
      )}
      <ModalHost queue={queue} />
    </div>
  );
}
