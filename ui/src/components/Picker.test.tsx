import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { LANGUAGES } from "../languages";
import { Picker, type PickerItem } from "./Picker";
import {
  type PickerDoc,
  type PickerState,
  StatusPicker,
  pickerItems,
  togglePicker,
} from "./StatusPicker";
import { click, type Mounted, mount, mouseDown, press, typeInto } from "./testDom";

const scrolled: Element[] = [];
beforeAll(() => {
  // jsdom lays nothing out; record which row the picker brings into view.
  Element.prototype.scrollIntoView = function (this: Element) {
    scrolled.push(this);
  };
});

let view: Mounted | null = null;
const windowWidth = window.innerWidth;
afterEach(() => {
  window.innerWidth = windowWidth;
  view?.unmount();
  view = null;
  scrolled.length = 0;
});

const DOC: PickerDoc = {
  path: null,
  lang: "python",
  encoding: "utf-8",
  bom: true,
  eol: "crlf",
  indent: { tabs: false, width: 4 },
};

const texts = (selector: string) =>
  Array.from(document.querySelectorAll(selector)).map((el) => el.textContent);
const highlighted = () => document.querySelector(".item.sel")?.textContent ?? null;

function open(items: readonly PickerItem[], filter = false, x = 100) {
  const onPick = vi.fn<(id: string) => void>();
  const onClose = vi.fn<() => void>();
  view?.unmount();
  view = mount(<Picker items={items} x={x} filter={filter} onPick={onPick} onClose={onClose} />);
  return { onPick, onClose };
}

const SMALL: PickerItem[] = [
  { id: "a", label: "Alpha" },
  { id: "h", label: "Section", header: true },
  { id: "b", label: "Bravo", checked: true },
  { id: "c", label: "Charlie" },
];

describe("Picker", () => {
  it("filters languages in any case, highlights the first match, Enter picks it", () => {
    const { onPick } = open(pickerItems("lang", DOC), true);
    const field = document.querySelector<HTMLInputElement>(".popup-filter")!;
    expect(document.activeElement).toBe(field);
    expect(field.placeholder).toBe("Filtrer…");
    typeInto(field, " PY ");
    const expected = LANGUAGES.map((l) => l.name).filter((n) => n.toLowerCase().includes("py"));
    expect(texts(".item").map((t) => t?.replace("✓", ""))).toEqual(expected);
    expect(highlighted()).toContain(expected[0]);
    press("Enter");
    expect(onPick).toHaveBeenCalledWith("lang.python");
  });

  it("shows \"Aucun résultat\" when nothing matches, and Enter and the arrows do nothing", () => {
    const { onPick } = open(SMALL, true);
    typeInto(document.querySelector<HTMLInputElement>(".popup-filter")!, "zzz");
    expect(texts(".popup-list > *")).toEqual(["Aucun résultat"]);
    press("ArrowDown");
    expect(highlighted()).toBeNull();
    press("Enter");
    expect(onPick).not.toHaveBeenCalled();
  });

  it("drops headers while filtering and shows them otherwise", () => {
    open(SMALL, true);
    expect(texts(".header")).toEqual(["Section"]);
    typeInto(document.querySelector<HTMLInputElement>(".popup-filter")!, "a");
    expect(texts(".header")).toEqual([]);
    expect(texts(".item")).toEqual(["Alpha", "✓Bravo", "Charlie"]);
  });

  it.each<[string, string[], string | null]>([
    ["the down arrow from none highlights the first", ["ArrowDown"], "Alpha"],
    ["the up arrow from none highlights the last", ["ArrowUp"], "Charlie"],
    ["the down arrow wraps", ["ArrowUp", "ArrowDown"], "Alpha"],
    ["the up arrow wraps", ["ArrowDown", "ArrowUp"], "Charlie"],
    ["headers are skipped", ["ArrowDown", "ArrowDown"], "✓Bravo"],
  ])("%s", (_name, keys, expected) => {
    open(SMALL);
    expect(highlighted()).toBeNull();
    for (const key of keys) expect(press(key)).toBe(true);
    expect(highlighted()).toBe(expected);
  });

  it("Enter with nothing highlighted picks the only visible row, never one of several", () => {
    const { onPick } = open(SMALL, true);
    press("Enter");
    expect(onPick).not.toHaveBeenCalled();
    open(SMALL.slice(0, 2));
    press("Enter");
    expect(onPick).not.toHaveBeenCalled();
    const single = open([{ id: "h", label: "Titre", header: true }, { id: "only", label: "Seul" }]);
    press("Enter");
    expect(single.onPick).toHaveBeenCalledWith("only");
  });

  it("marks rows, focuses the pop-up without filter, scrolls to the checked row", () => {
    const { onPick } = open(SMALL);
    const popup = document.querySelector<HTMLElement>(".popup")!;
    expect(document.activeElement).toBe(popup);
    expect(popup.tabIndex).toBe(-1);
    const rows = document.querySelectorAll<HTMLElement>('[role="menuitemradio"]');
    const states = Array.from(rows, (r) => r.getAttribute("aria-checked"));
    expect(states).toEqual(["false", "true", "false"]);
    expect(rows[1].className).toBe("item checked");
    expect(rows[1].querySelector(".check")?.textContent).toBe("✓");
    expect(scrolled[0]).toBe(rows[1]);
    click(rows[2]);
    expect(onPick).toHaveBeenCalledWith("c");
  });

  it("closes on Escape and on a press outside, not on a press inside", () => {
    const { onClose } = open(SMALL);
    mouseDown(document.querySelector(".item")!);
    expect(onClose).not.toHaveBeenCalled();
    mouseDown(document.body);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(press("Escape")).toBe(true);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it.each([
    [2000, 100, 100],
    [1000, 950, 700],
    [1000, -20, 4],
    [200, 150, 4],
  ])("in a window %s wide, an item at %s opens the picker at %s", (width, x, left) => {
    window.innerWidth = width;
    open(SMALL, false, x);
    expect(document.querySelector<HTMLElement>(".popup")!.style.left).toBe(`${left}px`);
  });
});

describe("pickerItems", () => {
  const ids = (kind: PickerState["kind"], doc: PickerDoc = DOC) =>
    pickerItems(kind, doc).filter((i) => !i.header).map((i) => i.id);
  const checked = (kind: PickerState["kind"], doc: PickerDoc = DOC) =>
    pickerItems(kind, doc).filter((i) => i.checked).map((i) => i.id);

  it("is empty without a picker or a document", () => {
    expect(pickerItems(null, DOC)).toEqual([]);
    expect(pickerItems("lang", null)).toEqual([]);
  });

  it("lists the languages in table order with the document's one checked", () => {
    expect(ids("lang")).toEqual(LANGUAGES.map((l) => `lang.${l.id}`));
    expect(checked("lang")).toEqual(["lang.python"]);
  });

  it("lists the encodings; \"Autre\" and the reopen row only with a path", () => {
    const unsaved = pickerItems("enc", DOC);
    expect(unsaved[0]).toMatchObject({ label: "Enregistrer avec l'encodage", header: true });
    const encIds = Array.from({ length: 24 }, (_, i) => `enc.${i}`);
    expect(unsaved.slice(1).map((i) => i.id)).toEqual(encIds);
    expect(checked("enc")).toEqual(["enc.1"]);
    const saved = pickerItems("enc", { ...DOC, path: "/tmp/a.txt" }).slice(25);
    expect(saved).toEqual([
      { id: "Autre", label: "Autre", header: true },
      { id: "reopen", label: "Rouvrir avec un autre encodage…" },
    ]);
    expect(checked("enc", { ...DOC, encoding: "SHIFT_JIS", bom: false })).toEqual(["enc.18"]);
    expect(checked("enc", { ...DOC, encoding: "UTF-16LE", bom: false })).toEqual([]);
  });

  it("lists 23 reopen rows without UTF-8 with a mark and without checks", () => {
    const rows = pickerItems("reopen", DOC);
    expect(rows[0]).toMatchObject({ label: "Rouvrir avec l'encodage", header: true });
    expect(ids("reopen")).toHaveLength(23);
    expect(ids("reopen").slice(0, 3)).toEqual(["reopen.0", "reopen.2", "reopen.3"]);
    expect(rows.find((r) => r.id === "reopen.2")?.label).toBe("UTF-16 LE");
    expect(checked("reopen")).toEqual([]);
  });

  it("lists the line endings and the indentation choices", () => {
    expect(ids("eol")).toEqual(["eol.lf", "eol.crlf", "eol.cr"]);
    expect(checked("eol")).toEqual(["eol.crlf"]);
    expect(pickerItems("indent", DOC).map((i) => i.label)).toEqual([
      "Espaces",
      "Tabulations",
      "Largeur",
      "2",
      "3",
      "4",
      "8",
    ]);
    expect(checked("indent")).toEqual(["indent.spaces", "indent.w.4"]);
    expect(checked("indent", { ...DOC, indent: { tabs: true, width: 3 } })).toEqual([
      "indent.tabs",
      "indent.w.3",
    ]);
  });
});

describe("status picker in the window", () => {
  const target = { currentTarget: { getBoundingClientRect: () => ({ left: 321 }) } as Element };

  it("toggles: the same kind closes, another kind opens at the item's left edge", () => {
    expect(togglePicker(null, "enc", target)).toEqual({ kind: "enc", x: 321 });
    expect(togglePicker({ kind: "enc", x: 321 }, "enc", target)).toBeNull();
    expect(togglePicker({ kind: "lang", x: 5 }, "eol", target)).toEqual({ kind: "eol", x: 321 });
  });

  function openStatus(picker: PickerState, doc: PickerDoc) {
    const calls: string[] = [];
    let state: PickerState | null = picker;
    const render = () =>
      view!.render(
        state && (
          <StatusPicker
            picker={state}
            doc={doc}
            onChange={(next) => {
              state = next;
              calls.push(`picker:${next ? next.kind : "none"}`);
              render();
            }}
            runCommand={(id) => calls.push(`run:${id}`)}
            focusEditor={() => calls.push("focus")}
          />
        ),
      );
    view = mount(null);
    render();
    return calls;
  }

  it("replaces the encoding list by the reopen list in place", () => {
    const calls = openStatus({ kind: "enc", x: 50 }, { ...DOC, path: "/tmp/a.txt" });
    expect(document.querySelector(".popup-filter")).toBeNull();
    click(Array.from(document.querySelectorAll(".item")).at(-1)!);
    expect(calls).toEqual(["picker:reopen"]);
    expect(texts(".item")).toHaveLength(23);
    expect(document.querySelectorAll(".item.checked")).toHaveLength(0);
    expect(document.querySelector<HTMLElement>(".popup")!.style.left).toBe("50px");
  });

  it("closes, runs the picked id and gives the focus back to the editor", () => {
    const calls = openStatus({ kind: "lang", x: 50 }, DOC);
    expect(document.querySelector(".popup-filter")).not.toBeNull();
    click(document.querySelector(".item")!);
    expect(calls).toEqual(["picker:none", "run:lang.plain", "focus"]);
    expect(document.querySelector(".popup")).toBeNull();
  });
});
