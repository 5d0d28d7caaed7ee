// The Ctrl+wheel zoom gesture over the editors.
import type { RunCommand } from "../menu/keys";

/**
 * Ctrl with the wheel over the editors zooms: in when the wheel turns away from the user, out
 * otherwise. Answers the function that removes the listener.
 */
export function listenCtrlWheel(editors: HTMLElement, runCommand: RunCommand): () => void {
  const onWheel = (event: WheelEvent) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    runCommand(event.deltaY < 0 ? "zoomIn" : "zoomOut");
  };
  editors.addEventListener("wheel", onWheel, { passive: false });
  return () => editors.removeEventListener("wheel", onWheel);
}
