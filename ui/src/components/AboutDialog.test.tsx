import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { showAbout } from "./AboutDialog";
import { ModalHost } from "./Modal";
import { ModalQueue } from "../documents/modalQueue";
import { type Mounted, mount, mouseDown } from "./testDom";

let host: Mounted;
afterEach(() => host.unmount());

function open(version: string | null) {
  const queue = new ModalQueue();
  host = mount(<ModalHost queue={queue} />);
  let answer!: Promise<string>;
  const info = version === null ? null : { version, writer: false, platform: "linux" };
  act(() => {
    answer = showAbout(queue, info);
  });
  return answer;
}

describe("About dialog", () => {
  it("shows the icon, the name with the version and the two sentences, and closes from the backdrop", async () => {
    const answer = open("0.2.0-beta.2");
    expect(document.querySelector(".modal h2")!.textContent).toBe("À propos d'KeluText");
    const img = document.querySelector<HTMLImageElement>(".about > img")!;
    expect([img.getAttribute("src"), img.width, img.height, img.alt]).toEqual(["/kelutext.svg", 64, 64, ""]);
    expect(document.querySelector(".about h3")!.textContent).toBe("KeluText 0.2.0-beta.2");
    expect(Array.from(document.querySelectorAll(".about p"), (p) => p.textContent)).toEqual([
      "Éditeur de texte de l'écosystème Tarvine.",
      "Sans compte, sans télémétrie, fonctionne hors ligne.",
    ]);
    mouseDown(document.querySelector(".modal-backdrop")!);
    await expect(answer).resolves.toBe("ok");
  });

  it("has a heading without version when the application information never arrived", () => {
    open(null);
    expect(document.querySelector(".about h3")!.textContent).toBe("KeluText ");
  });
});
