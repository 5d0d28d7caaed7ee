import { act } from "react";
import { afterEach, expect, it } from "vitest";
import { showLicences } from "./LicencesDialog";
import { ModalHost } from "./Modal";
import { ModalQueue } from "../documents/modalQueue";
import { type Mounted, mount, press } from "./testDom";

let host: Mounted;
afterEach(() => host.unmount());

it("lists the six components in order and closes with Escape", async () => {
  const queue = new ModalQueue();
  host = mount(<ModalHost queue={queue} />);
  let answer!: Promise<string>;
  act(() => {
    answer = showLicences(queue);
  });
  expect(document.querySelector(".modal h2")!.textContent).toBe("Licences");
  expect(document.querySelector(".licenses > p")!.textContent).toBe(
    "KeluText est un logiciel propriétaire. Il utilise les composants libres suivants :",
  );
  const entries = Array.from(document.querySelectorAll(".licenses > ul > li"), (li) => li.textContent!);
  expect(entries).toHaveLength(6);
  expect(entries[0]).toBe("CodeMirror 6 et Lezer (éditeur, coloration) — MIT");
  expect(entries[1]).toBe("React — MIT");
  expect(entries[2]).toMatch(/^GTK 3\b.* — LGPL-2\.1\+$/);
  expect(entries[3].split(" ; ").map((part) => part.split(" — ").length)).toEqual([2, 2]);
  expect(entries[4]).toMatch(/^nlohmann\/json\b.* — MIT$/);
  expect(entries[5]).toBe("WebKitGTK (Linux, bibliothèque du système, liée dynamiquement) — LGPL-2.1");
  press("Escape");
  await expect(answer).resolves.toBe("ok");
});
