// Zooming with Ctrl and the wheel over the editor area, through the window's latest runCommand.
import { type RefObject, useEffect, useRef } from "react";
import { listenCtrlWheel } from "./ctrlWheel";
import type { RunCommand } from "../menu/keys";

/**
 * Listens on the element of `editors` for its whole life. The listener is not passive, so the
 * page does not scroll while it zooms; it always calls the newest `runCommand`.
 */
export function useCtrlWheel(editors: RefObject<HTMLElement | null>, runCommand: RunCommand): void {
  const latest = useRef(runCommand);
  useEffect(() => {
    latest.current = runCommand;
  });
  useEffect(() => {
    const element = editors.current;
    if (!element) return;
    return listenCtrlWheel(element, (id) => latest.current(id));
  }, [editors]);
}
