import { afterEach, describe, expect, it, vi } from "vitest";
import { act } from "react";
import type { Doc } from "../documents/doc";
import { testDoc } from "../documents/doc.testing";
import { TabBar } from "./TabBar";
import { click, type Mounted, mount } from "./testDom";

let shown: Mounted | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
});

function tabBar(docs: Doc[], currentId: number) {
  const calls = { onActivate: vi.fn(), onClose: vi.fn(), onCommand: vi.fn() };
  shown = mount(<TabBar docs={docs} currentId={currentId} {...calls} />);
  return calls;
}

const all = (selector: string) =>
  Array.from(shown!.container.querySelectorAll<HTMLElement>(selector));
const send = (target: Element, type: string, init: MouseEventInit = {}) => {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, ...init });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
};

describe("TabBar", () => {
  const saved = testDoc({ path: "/home/léa/notes.txt", untitled: 0 });
  const edited = testDoc({ untitled: 2, modified: true });
  const missing = testDoc({ path: "/tmp/gone.md", untitled: 0, missing: true });

  it("shows one tab per document with its classes, title, tooltip and close button", () => {
    tabBar([saved, edited, missing], edited.id);
    expect(all(".tabbar")[0].getAttribute("role")).toBe("tablist");
    const tabs = all(".tab");
    expect(
      tabs.map((t) => [
        t.className,
        t.getAttribute("role"),
        t.getAttribute("aria-selected"),
        t.title,
      ]),
    ).toEqual([
      ["tab", "tab", "false", "/home/léa/notes.txt"],
      ["tab active dirty", "tab", "true", "Sans titre 2"],
      ["tab dirty", "tab", "false", "/tmp/gone.md"],
    ]);
    expect(all(".tab .name").map((n) => n.textContent)).toEqual([
      "notes.txt",
      "Sans titre 2",
      "gone.md",
    ]);
    const close = all(".tab .close")[1];
    expect([close.title, close.getAttribute("aria-label")]).toEqual([
      "Fermer (Ctrl+W)",
      "Fermer Sans titre 2",
    ]);
    expect([
      close.querySelector(".dot")?.textContent,
      close.querySelector(".x")?.textContent,
    ]).toEqual(["●", "×"]);
    const plus = all(".newtab")[0];
    expect([plus.textContent, plus.title, plus.getAttribute("aria-label")]).toEqual([
      "+",
      "Nouveau (Ctrl+N)",
      "Nouveau document",
    ]);
  });

  it("activates a clicked tab; its close button closes without activating", () => {
    const { onActivate, onClose } = tabBar([saved, edited], saved.id);
    click(all(".tab .name")[1]);
    expect(onActivate).toHaveBeenCalledExactlyOnceWith(edited.id);
    onActivate.mockClear();
    click(all(".tab .close")[1]);
    expect(onClose).toHaveBeenCalledExactlyOnceWith(edited);
    expect(onActivate).not.toHaveBeenCalled();
  });

  it("closes a tab on a middle press, with the browser's default prevented", () => {
    const { onActivate, onClose } = tabBar([saved, edited], saved.id);
    const left = send(all(".tab")[0], "mousedown", { button: 0 });
    expect(left.defaultPrevented).toBe(false);
    expect(onClose).not.toHaveBeenCalled();
    const middle = send(all(".tab .name")[1], "mousedown", { button: 1 });
    expect(middle.defaultPrevented).toBe(true);
    expect(onClose).toHaveBeenCalledExactlyOnceWith(edited);
    expect(onActivate).not.toHaveBeenCalled();
  });

  it('makes a new document from "+" and from a double click on the bar itself only', () => {
    const { onCommand } = tabBar([saved], saved.id);
    click(all(".newtab")[0]);
    expect(onCommand).toHaveBeenCalledExactlyOnceWith("new");
    onCommand.mockClear();
    for (const target of [all(".tab")[0], all(".tab .name")[0], all(".tab .close")[0]]) {
      send(target, "dblclick");
    }
    expect(onCommand).not.toHaveBeenCalled();
    send(all(".tabbar")[0], "dblclick");
    expect(onCommand).toHaveBeenCalledExactlyOnceWith("new");
  });

  it("follows a document changed in place and the handlers of the latest render", () => {
    const doc = testDoc({ untitled: 1 });
    const first = tabBar([doc], doc.id);
    const later = { onActivate: vi.fn(), onClose: vi.fn(), onCommand: vi.fn() };
    doc.modified = true;
    doc.path = "/tmp/écrit.txt";
    shown!.render(<TabBar docs={[doc]} currentId={doc.id} {...later} />);
    const tab = all(".tab")[0];
    expect([tab.className, tab.title, tab.textContent]).toEqual([
      "tab active dirty",
      "/tmp/écrit.txt",
      "écrit.txt●×",
    ]);
    click(all(".tab .name")[0]);
    click(all(".tab .close")[0]);
    expect(later.onActivate).toHaveBeenCalledExactlyOnceWith(doc.id);
    expect(later.onClose).toHaveBeenCalledExactlyOnceWith(doc);
    expect(first.onActivate).not.toHaveBeenCalled();
    expect(first.onClose).not.toHaveBeenCalled();
  });
});
