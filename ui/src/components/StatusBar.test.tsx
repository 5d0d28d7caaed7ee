import { EditorSelection } from "@codemirror/state";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { CheckerStatus } from "../backend";
import type { Doc } from "../documents/doc";
import { testDoc } from "../documents/doc.testing";
import { CHECKER_MAX_CHARS, checkerLinter, checkerTrouble } from "../editor/checker";
import { DEFAULT_PREFS, type Prefs } from "../prefs";
import { StatusBar, type StatusBarProps } from "./StatusBar";
import { type PickerState, StatusPicker, togglePicker } from "./StatusPicker";
import { click, type Mounted, mount, mouseDown } from "./testDom";

let shown: Mounted | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
});

function bar(doc: Doc | null, props: Partial<StatusBarProps> = {}) {
  const onCommand = vi.fn<(id: string) => void>();
  const onTogglePicker = vi.fn<StatusBarProps["onTogglePicker"]>();
  const all: StatusBarProps = {
    doc,
    prefs: DEFAULT_PREFS,
    checkerStatus: null,
    flash: null,
    onCommand,
    onTogglePicker,
    ...props,
  };
  shown?.unmount();
  shown = mount(<StatusBar {...all} />);
  return { onCommand, onTogglePicker };
}

const el = (selector: string) => shown!.container.querySelector<HTMLElement>(selector);
const text = (selector: string) => el(selector)?.textContent ?? null;
const grouped = (n: number) => new Intl.NumberFormat("fr-CA").format(n);

describe("StatusBar position and selection", () => {
  it("shows line 1, column 1 and no document items without a document", () => {
    bar(null, { flash: "Enregistré." });
    expect(text(".pos")).toBe("Ligne 1, colonne 1");
    expect(text(".spacer")).toBe("Enregistré.");
    expect(shown!.container.querySelectorAll(".sel, .sb, .state, .ro")).toHaveLength(0);
  });

  it("counts columns after a tab with the document's width", () => {
    bar(
      testDoc({
        text: "\tab",
        selection: EditorSelection.single(3),
        indent: { tabs: true, width: 4 },
      }),
    );
    expect(text(".pos")).toBe("Ligne 1, colonne 7");
  });

  it("shows and counts with the preference's width when the document's width is 0", () => {
    const prefs: Prefs = { ...DEFAULT_PREFS, indentWidth: 8 };
    const doc = testDoc({
      text: "\tab",
      selection: EditorSelection.single(3),
      indent: { tabs: true, width: 0 },
    });
    bar(doc, { prefs });
    expect(text(".pos")).toBe("Ligne 1, colonne 11");
    expect(text('[data-picker="indent"]')).toBe("Tabulations : 8");
  });

  it.each([
    ["one character", "abc", [EditorSelection.range(0, 1)], "1 caractère"],
    ["a selection inside one line", "abcdef", [EditorSelection.range(1, 4)], "3 caractères"],
    [
      "1 234 characters over 3 lines",
      "x".repeat(1230) + "\ny\nz",
      [EditorSelection.range(0, 1234)],
      `${grouped(1234)} caractères (3 lignes)`,
    ],
    [
      "five characters and an empty cursor on another line",
      "hello\nworld",
      [EditorSelection.range(0, 5), EditorSelection.cursor(8)],
      "2 sélections, 5 caractères (2 lignes)",
    ],
    [
      "three empty cursors",
      "a\nb\nc",
      [0, 2, 4].map((p) => EditorSelection.cursor(p)),
      "3 curseurs",
    ],
    ["a single cursor", "abc", [EditorSelection.cursor(1)], null],
  ])("%s", (_, doc, ranges, expected) => {
    bar(testDoc({ text: doc, selection: EditorSelection.create(ranges) }));
    expect(text(".sel")).toBe(expected);
  });

  it("groups only the selected count: range and line counts are plain digits", () => {
    const doc = "ab\n".repeat(1500);
    const ranges = Array.from({ length: 1500 }, (_, i) => EditorSelection.range(i * 3, i * 3 + 1));
    bar(testDoc({ text: doc, selection: EditorSelection.create(ranges) }));
    expect(text(".sel")).toBe(`1500 sélections, ${grouped(1500)} caractères (1500 lignes)`);
    expect(grouped(1500)).not.toBe("1500");
  });
});

describe("StatusBar document items", () => {
  it("shows language, indentation, encoding and line ending with their tooltips", () => {
    const doc = testDoc({
      lang: "python",
      encoding: "UTF-16LE",
      bom: true,
      eol: "crlf",
      indent: { tabs: false, width: 2 },
    });
    bar(doc);
    const buttons = Array.from(shown!.container.querySelectorAll<HTMLButtonElement>("button.sb"));
    expect(buttons.map((b) => [b.textContent, b.title])).toEqual([
      ["Python", "Langage (coloration syntaxique)"],
      ["Espaces : 2", "Indentation"],
      ["UTF-16 LE", "Encodage (cliquer pour changer)"],
      ["CRLF", "Fins de ligne (cliquer pour changer)"],
    ]);
  });

  it("asks for the picker of the clicked item with that item", () => {
    const asked: [string, Element][] = [];
    const onTogglePicker: StatusBarProps["onTogglePicker"] = (kind, event) => {
      asked.push([kind, event.currentTarget]);
    };
    bar(testDoc(), { onTogglePicker });
    const kinds = ["lang", "indent", "enc", "eol"] as const;
    const items = kinds.map((kind) => el(`[data-picker="${kind}"]`)!);
    items.forEach(click);
    expect(asked).toEqual(kinds.map((kind, i) => [kind, items[i]]));
  });

  it.each([
    ["a new document", {}, "Nouveau", false],
    ["a saved file", { path: "/tmp/a.txt" }, "Enregistré", false],
    ["an edited file", { path: "/tmp/a.txt", modified: true }, "Modifié", true],
    ["a saved file deleted on disk", { path: "/tmp/a.txt", missing: true }, "Modifié", true],
  ])("state word of %s", (_, fields, word, modified) => {
    bar(testDoc(fields));
    expect(text(".state")).toBe(word);
    expect(el(".state")!.classList.contains("modified")).toBe(modified);
  });

  it('shows "Lecture seule" for a read-only file only', () => {
    bar(testDoc({ readonly: true }));
    expect(text(".ro")).toBe("Lecture seule");
    bar(testDoc());
    expect(el(".ro")).toBeNull();
  });
});

describe("StatusBar checker button", () => {
  const status = (version: string | null): CheckerStatus => ({
    installed: true,
    enabled: true,
    version,
    hasApp: false,
  });

  it('shows only while the document is checked, and runs "spelling"', () => {
    bar(testDoc({ spell: "off" }));
    expect(el(".ac")).toBeNull();
    const { onCommand } = bar(testDoc({ spell: "qc" }), { checkerStatus: status("3.2") });
    const button = el("button.sb.ac")!;
    expect(button.textContent).toBe("✓ KeluCorrect");
    expect(button.classList.contains("failed")).toBe(false);
    click(button);
    expect(onCommand).toHaveBeenCalledWith("spelling");
  });

  it("is marked failed, its tooltip saying why first, while the checker shows no remarks", () => {
    const doc = testDoc({
      spell: "qc",
      text: "a".repeat(CHECKER_MAX_CHARS + 1),
      extensions: checkerLinter(async () => [], () => {}),
    });
    bar(doc, { checkerStatus: status("3.2") });
    const button = el(".ac")!;
    expect(button.className).toBe("sb ac failed");
    expect(button.title).toBe(
      `${checkerTrouble(doc.editor.state)}\nCorrection du français par KeluCorrect 3.2 (F7 pour désactiver)`,
    );
    expect(button.title.startsWith("KeluCorrect ne vérifie pas ce texte")).toBe(true);
  });

  it.each([
    [status("3.2"), "Correction du français par KeluCorrect 3.2 (F7 pour désactiver)"],
    [status(""), "Correction du français par KeluCorrect (F7 pour désactiver)"],
    [null, "Correction du français par KeluCorrect (F7 pour désactiver)"],
  ])("tooltip with status %j", (checkerStatus, title) => {
    bar(testDoc({ spell: "intl" }), { checkerStatus });
    expect(el(".ac")!.title).toBe(title);
  });
});

describe("status items and their picker", () => {
  beforeAll(() => {
    // jsdom lays nothing out; the picker brings its checked row into view on opening.
    Element.prototype.scrollIntoView = () => {};
  });

  // The window's wiring: the bar asks, togglePicker decides, the picker shows under the bar.
  function statusWindow(doc: Doc) {
    let picker: PickerState | null = null;
    const setPicker = (next: PickerState | null) => {
      picker = next;
      render();
    };
    const render = () =>
      shown!.render(
        <>
          <StatusBar
            doc={doc}
            prefs={DEFAULT_PREFS}
            checkerStatus={null}
            flash={null}
            onCommand={() => {}}
            onTogglePicker={(kind, event) => setPicker(togglePicker(picker, kind, event))}
          />
          {picker && (
            <StatusPicker
              picker={picker}
              doc={doc}
              onChange={setPicker}
              runCommand={() => {}}
              focusEditor={() => {}}
            />
          )}
        </>,
      );
    shown = mount(null);
    render();
    return () => picker?.kind ?? null;
  }

  const press = (kind: string) => {
    const item = el(`[data-picker="${kind}"]`)!;
    mouseDown(item);
    click(item);
  };

  it("closes the picker on a second click on its item, and opens another kind from another item", () => {
    const open = statusWindow(testDoc());
    press("lang");
    expect(open()).toBe("lang");
    press("lang");
    expect(open()).toBeNull();
    press("lang");
    press("eol");
    expect(open()).toBe("eol");
    mouseDown(el(".pos")!);
    expect(open()).toBeNull();
  });
});
