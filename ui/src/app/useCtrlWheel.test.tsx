import { act, useRef } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { type Mounted, mount } from "../components/testDom";
import { useCtrlWheel } from "./useCtrlWheel";

let shown: Mounted | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
});

function Editors({ run }: { run: (id: string) => void }) {
  const ref = useRef<HTMLDivElement>(null);
  useCtrlWheel(ref, run);
  return (
    <div ref={ref} className="editors">
      <div className="cm-editor" />
    </div>
  );
}

function wheel(init: WheelEventInit): WheelEvent {
  const event = new WheelEvent("wheel", { bubbles: true, cancelable: true, ...init });
  act(() => {
    document.querySelector(".cm-editor")!.dispatchEvent(event);
  });
  return event;
}

describe("useCtrlWheel", () => {
  it("zooms with Ctrl held, keeping the page from scrolling, and leaves other turns alone", () => {
    const ran: string[] = [];
    shown = mount(<Editors run={(id) => ran.push(`first:${id}`)} />);
    // A listener marked passive could not keep the page from scrolling.
    expect(wheel({ ctrlKey: true, deltaY: -120 }).defaultPrevented).toBe(true);
    shown.render(<Editors run={(id) => ran.push(`newest:${id}`)} />);
    expect(wheel({ ctrlKey: true, deltaY: 120 }).defaultPrevented).toBe(true);
    expect(wheel({ deltaY: -120 }).defaultPrevented).toBe(false);
    expect(ran).toEqual(["first:zoomIn", "newest:zoomOut"]);
  });

  it("stops listening when the editor area goes away", () => {
    const ran: string[] = [];
    shown = mount(<Editors run={(id) => ran.push(id)} />);
    const area = document.querySelector(".editors")!;
    shown.render(null);
    area.dispatchEvent(new WheelEvent("wheel", { ctrlKey: true, deltaY: -1, cancelable: true }));
    expect(ran).toEqual([]);
  });
});
