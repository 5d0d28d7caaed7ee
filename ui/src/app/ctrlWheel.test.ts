import { describe, expect, it } from "vitest";
import { listenCtrlWheel } from "./ctrlWheel";

describe("Ctrl+wheel", () => {
  it.each([
    ["Ctrl, wheel away from the user", { ctrlKey: true, deltaY: -3 }, "zoomIn"],
    ["Ctrl, wheel towards the user", { ctrlKey: true, deltaY: 3 }, "zoomOut"],
    ["Ctrl, horizontal only", { ctrlKey: true, deltaX: 5, deltaY: 0 }, "zoomOut"],
    ["no Ctrl", { deltaY: -3 }, null],
  ])("%s", (_name, init, expected) => {
    const editors = document.createElement("div");
    const ran: string[] = [];
    const stop = listenCtrlWheel(editors, (id) => ran.push(id));
    const event = new WheelEvent("wheel", { bubbles: true, cancelable: true, ...init });
    editors.dispatchEvent(event);
    expect(ran).toEqual(expected ? [expected] : []);
    expect(event.defaultPrevented).toBe(expected !== null);
    stop();
    editors.dispatchEvent(new WheelEvent("wheel", { cancelable: true, ...init }));
    expect(ran).toHaveLength(expected ? 1 : 0);
  });
});
