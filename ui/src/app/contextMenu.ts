// The web view's own context menu opens only where it has something to offer: in an editor,
// an input field or a text area.
const EDITABLE = ".cm-editor, input, textarea";

export function limitContextMenu(): () => void {
  const onContextMenu = (event: MouseEvent) => {
    const target = event.target instanceof Element ? event.target : null;
    if (!target?.closest(EDITABLE)) event.preventDefault();
  };
  document.addEventListener("contextmenu", onContextMenu);
  return () => document.removeEventListener("contextmenu", onContextMenu);
}
