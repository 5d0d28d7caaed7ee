import { EditorSelection, EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { FileStat } from "../backend";
import type { Eol } from "../encodings";
import { ModalHost } from "./Modal";
import { ModalQueue } from "../documents/modalQueue";
import { showStatistics } from "./StatisticsDialog";
import { click, type Mounted, mount } from "./testDom";

let host: Mounted;
let view: EditorView;
afterEach(() => {
  host.unmount();
  view.destroy();
});

interface Case {
  text: string;
  selection?: EditorSelection;
  stat?: FileStat | null;
  encoding?: string;
  bom?: boolean;
  eol?: Eol;
}

function open({ text, selection, stat = null, encoding = "UTF-8", bom = false, eol = "lf" }: Case) {
  view = new EditorView({
    state: EditorState.create({
      doc: text,
      selection,
      extensions: EditorState.allowMultipleSelections.of(true),
    }),
  });
  const queue = new ModalQueue();
  host = mount(<ModalHost queue={queue} />);
  let answer!: Promise<string>;
  act(() => {
    answer = showStatistics({ editor: view, stat, encoding, bom, eol }, queue);
  });
  const rows = Array.from(document.querySelectorAll(".modal table.stats tr"), (tr) => [
    tr.querySelector("th")!.textContent,
    tr.querySelector("td")!.textContent,
  ]);
  return { rows, answer };
}

const grouped = (n: number) => new Intl.NumberFormat("fr-CA").format(n);

describe("statistics dialog", () => {
  it("shows the counts of a new empty document, without selection or size, and closes with OK", async () => {
    const { rows, answer } = open({ text: "" });
    expect(document.querySelector(".modal h2")!.textContent).toBe("Statistiques du document");
    expect(rows).toEqual([
      ["Lignes", "1"],
      ["Mots", "0"],
      ["Caractères", "0"],
      ["Caractères hors espaces", "0"],
      ["Encodage", "UTF-8, LF"],
    ]);
    click(document.querySelector(".modal .buttons button.primary")!);
    await expect(answer).resolves.toBe("ok");
  });

  it("counts a selected astral character as 2 units, and once among the characters", () => {
    const { rows } = open({ text: "😀 a", selection: EditorSelection.single(0, 2) });
    expect(rows).toContainEqual(["Caractères", "3"]);
    expect(rows).toContainEqual(["Sélection", "2 caractères"]);
  });

  it("adds every range of a multiple selection, groups digits, and shows the size on disk", () => {
    const text = "ab\n".repeat(1233);
    const { rows } = open({
      text,
      selection: EditorSelection.create([EditorSelection.range(0, 2), EditorSelection.range(3, 3000)]),
      stat: { exists: true, mtime: 1, size: 1536 },
      encoding: "UTF-16BE",
      bom: true,
      eol: "crlf",
    });
    expect(rows).toEqual([
      ["Lignes", grouped(1234)],
      ["Mots", grouped(1233)],
      ["Caractères", grouped(3699)],
      ["Caractères hors espaces", grouped(2466)],
      ["Sélection", `${grouped(2999)} caractères`],
      ["Taille sur le disque", new Intl.NumberFormat("fr-CA").format(1.5) + " Ko"],
      ["Encodage", "UTF-16 BE, CRLF"],
    ]);
  });

  it("shows no size for a file that is gone from the disk", () => {
    const { rows } = open({ text: "x", stat: { exists: false, mtime: 0, size: 0 } });
    expect(rows.map(([header]) => header)).not.toContain("Taille sur le disque");
  });
});
