import { afterEach, describe, expect, it, vi } from "vitest";
import type { Doc } from "../documents/doc";
import { testDoc } from "../documents/doc.testing";
import { Banner } from "./Banner";
import { click, type Mounted, mount } from "./testDom";

let shown: Mounted | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
});

const all = (selector: string) =>
  Array.from(shown!.container.querySelectorAll<HTMLElement>(selector));

describe("Banner", () => {
  function banner(doc: Doc | null) {
    const calls = { onReload: vi.fn(), onDismiss: vi.fn() };
    shown?.unmount();
    shown = mount(<Banner doc={doc} {...calls} />);
    return calls;
  }

  it("shows nothing without a document or without its banner", () => {
    banner(null);
    expect(shown!.container.innerHTML).toBe("");
    banner(testDoc());
    expect(shown!.container.innerHTML).toBe("");
  });

  it('offers "Recharger" and "Ignorer" on a change made outside', () => {
    const doc = testDoc({
      banner: {
        kind: "changed",
        text: "Le fichier a été modifié par un autre programme. Recharger ?",
      },
    });
    const { onReload, onDismiss } = banner(doc);
    const strip = all(".banner")[0];
    expect([strip.className, strip.getAttribute("role")]).toEqual(["banner changed", "status"]);
    expect(strip.textContent).toBe(
      "Le fichier a été modifié par un autre programme. Recharger ?RechargerIgnorer",
    );
    const [reload, ignore] = all(".banner button");
    click(reload);
    expect(onReload).toHaveBeenCalledExactlyOnceWith(doc);
    click(ignore);
    expect(onDismiss).toHaveBeenCalledExactlyOnceWith(doc);
  });

  it.each(["info", "warn", "deleted"] as const)(
    'offers "×" named "Masquer" on a %s banner',
    (kind) => {
      const doc = testDoc({ banner: { kind, text: "Texte" } });
      const { onReload, onDismiss } = banner(doc);
      expect(all(".banner")[0].className).toBe(`banner ${kind}`);
      const buttons = all(".banner button");
      expect(
        buttons.map((b) => [b.className, b.textContent, b.getAttribute("aria-label")]),
      ).toEqual([["x", "×", "Masquer"]]);
      click(buttons[0]);
      expect(onDismiss).toHaveBeenCalledExactlyOnceWith(doc);
      expect(onReload).not.toHaveBeenCalled();
    },
  );
});
