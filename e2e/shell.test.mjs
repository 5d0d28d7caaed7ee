// The shell seen from the page: grants, the page policy, navigation, window notifications.
import assert from "node:assert/strict";
import { existsSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { homedir } from "node:os";
import { join } from "node:path";
import { bridge, countEvents, eventCount, instanceFile, launchWindow, newSession, sleep, waitFor, webProcesses } from "./harness.mjs";

// The page of "main" listens to close requests and then stops answering (stopMain, given the
// web processes of "main", may return a function that undoes the stop); the page of
// a second window asks "main" to close after delay ms (and again 5 s later) and, once alone,
// destroys its own window.
// The session may end with "main", so the proof is the instance's normal exit, which removes
// instance.json.
async function closesUnansweringWindow(context, stopMain, delay) {
  const { browser } = context;
  await countEvents(browser, "kelu:close-requested");
  const mainProcesses = webProcesses(context);
  await browser.switchToWindow(await launchWindow(context, ["-n"]));
  await browser.execute(function (delay) {
    const send = (cmd, args) =>
      window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd, args }));
    // Asks twice, as a user would click again: a page stops counting as answering only once
    // the web view has waited a few seconds for it.
    const askAndFinish = async () => {
      await send("shell:window.close", { label: "main" }).catch(() => undefined);
      setTimeout(async () => {
        const open = JSON.parse(await send("shell:window.list", {}));
        if (open.length === 1) send("shell:window.destroy", {});
      }, 500);
    };
    setTimeout(askAndFinish, delay);
    setTimeout(askAndFinish, delay + 5000);
  }, delay);
  const file = instanceFile(context);
  assert.ok(existsSync(file));
  const resume = await stopMain(mainProcesses);
  try {
    await waitFor(() => !existsSync(file), "the instance to end normally", 25000);
  } finally {
    resume?.();
  }
}

export default [
  {
    name: "a granted shell operation succeeds and an ungranted one is rejected in French",
    async run({ browser }) {
      assert.deepEqual(await bridge(browser, "shell:window.set_title", { title: "Essai — KeluText" }), {
        ok: null,
      });
      assert.deepEqual(await bridge(browser, "shell:window.title"), { ok: "Essai — KeluText" });
      assert.deepEqual(await bridge(browser, "shell:window.minimize"), {
        err: "L'opération « window.minimize » n'est pas autorisée pour la fenêtre « main ».",
      });
      assert.deepEqual(await bridge(browser, "shell:dialog.message", { message: "x" }), {
        err: "L'opération « dialog.message » n'est pas autorisée pour la fenêtre « main ».",
      });
      // The page goes on after a refusal.
      assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }] });

      // A later window has the same grants, and the program's own commands need none.
      const [main] = await browser.getWindowHandles();
      assert.deepEqual(await bridge(browser, "new_window", { files: [] }), { ok: null });
      const handles = await waitFor(async () => {
        const all = await browser.getWindowHandles();
        return all.length === 2 && all;
      }, "a second window");
      await browser.switchToWindow(handles.find((handle) => handle !== main));
      assert.deepEqual(await bridge(browser, "shell:window.set_title", { title: "Deuxième" }), { ok: null });
      assert.deepEqual(await bridge(browser, "shell:window.minimize"), {
        err: "L'opération « window.minimize » n'est pas autorisée pour la fenêtre « w1 ».",
      });
      assert.deepEqual(await bridge(browser, "take_launches"), { ok: [] });
      assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }, { label: "w1" }] });
    },
  },
  {
    name: "malformed bridge messages are rejected in words and the page goes on",
    async run({ browser }) {
      const answers = await browser.executeAsync(function (done) {
        const kelu = window.webkit.messageHandlers.kelu;
        const messages = [
          42,
          { cmd: "app_info" },
          "not json",
          "[]",
          JSON.stringify({ args: {} }),
          JSON.stringify({ cmd: "read_text", args: [1] }),
          JSON.stringify({ cmd: "write_text", args: { path: "/tmp/x", text: "a\uD800" } }),
          JSON.stringify({ cmd: "shell:" }),
          JSON.stringify({ cmd: "shell:window.set_title", args: { title: 5 } }),
          JSON.stringify({ cmd: "shell:window.title", args: { label: 7 } }),
          JSON.stringify({ cmd: "shell:window.title", args: { label: "w9" } }),
          JSON.stringify({ cmd: "shell:menu.set_checked", args: { rid: 99999999999 } }),
          JSON.stringify({ cmd: "shell:menu.append", args: { rid: "x" } }),
          JSON.stringify({ cmd: "shell:event.listen", args: {} }),
        ];
        Promise.all(
          messages.map((message) =>
            kelu.postMessage(message).then(
              (answer) => ({ ok: String(answer) }),
              (error) => JSON.parse(error.message),
            ),
          ),
        ).then(done);
      });
      const unreadable = "message du pont illisible : ";
      assert.deepEqual(answers, [
        unreadable + "un texte JSON est attendu",
        unreadable + "un texte JSON est attendu",
        unreadable + "un objet JSON est attendu",
        unreadable + "un objet JSON est attendu",
        unreadable + "le nom de la commande manque",
        "invalid args `path` for command `read_text`: command read_text missing required key path",
        "invalid args `text` for command `write_text`: le texte contient une moitié isolée de paire de substitution UTF-16 (\\ud800), qui n'est pas un caractère",
        "L'opération «  » n'est pas autorisée pour la fenêtre « main ».",
        "L'argument « title » de l'opération « window.set_title » doit être un texte, pas l'entier 5.",
        "L'argument « label » de l'opération « window.title » doit être un texte, pas l'entier 7.",
        "La fenêtre « w9 » n'est pas ouverte.",
        "L'objet de menu 99999999999 n'existe pas.",
        "L'argument « rid » de l'opération « menu.append » doit être un entier, pas le texte « x ».",
        "L'opération « event.listen » demande l'argument « event ».",
      ]);
      assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }] });
    },
  },
  {
    name: "path operations resolve the home folder and join paths",
    async run({ browser }) {
      assert.deepEqual(await bridge(browser, "shell:path.resolve_directory", { directory: "home" }), {
        ok: process.env.HOME ?? homedir(),
      });
      assert.deepEqual(await bridge(browser, "shell:path.join", { paths: ["/tmp/a/", "../b", "c.txt"] }), {
        ok: "/tmp/b/c.txt",
      });
      assert.deepEqual(await bridge(browser, "shell:path.join", { paths: "x" }), {
        err: "L'argument « paths » de l'opération « path.join » doit être une liste de textes, pas le texte « x ».",
      });
    },
  },
  {
    name: "a script fetch of /kelutext.svg is blocked while the image shows",
    async run({ browser }) {
      await browser.execute(function () {
        const logo = document.createElement("img");
        logo.src = "/kelutext.svg";
        document.body.append(logo);
      });
      const fetched = await browser.executeAsync(function (done) {
        let violated = "";
        document.addEventListener("securitypolicyviolation", (event) => {
          violated = event.effectiveDirective;
        });
        fetch("/kelutext.svg").then(
          (response) => done("loaded " + response.status),
          () => setTimeout(() => done("blocked by " + violated), 50),
        );
      });
      assert.equal(fetched, "blocked by connect-src");
      const width = await waitFor(
        () => browser.execute(() => document.querySelector("img")?.naturalWidth ?? 0),
        "the logo to show",
      );
      assert.ok(width > 0);
    },
  },
  {
    name: "images from data and blob addresses show, an image from another origin does not",
    async run({ browser }) {
      const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>';
      // A real image elsewhere, so that only the page policy can keep it out.
      const server = createServer((request, response) => {
        response.writeHead(200, { "Content-Type": "image/svg+xml" });
        response.end(svg);
      });
      await new Promise((done) => server.listen(0, "127.0.0.1", done));
      const remote = `http://127.0.0.1:${server.address().port}/logo.svg`;
      try {
        const loaded = await browser.executeAsync(
          function (svg, remote, done) {
            const violations = [];
            document.addEventListener("securitypolicyviolation", (event) => {
              violations.push(event.effectiveDirective);
            });
            const show = (src) =>
              new Promise((settled) => {
                const image = new Image();
                image.onload = () => settled(image.naturalWidth);
                image.onerror = () => settled(0);
                image.src = src;
              });
            const blob = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
            Promise.all([show("data:image/svg+xml," + encodeURIComponent(svg)), show(blob), show(remote)]).then(
              ([data, fromBlob, elsewhere]) => setTimeout(() => done({ data, fromBlob, elsewhere, violations }), 50),
            );
          },
          svg,
          remote,
        );
        assert.deepEqual(loaded, { data: 8, fromBlob: 8, elsewhere: 0, violations: ["img-src"] });
      } finally {
        server.close();
      }
    },
  },
  {
    // The page itself answers in its place (text/html), which no module script accepts.
    name: "a module that the build did not produce fails to import",
    async run({ browser }) {
      const outcome = await browser.executeAsync(function (done) {
        import("/assets/index-absent.js").then(
          () => done("imported"),
          (error) => done("failed: " + error.name),
        );
      });
      assert.equal(outcome, "failed: TypeError");
    },
  },
  {
    name: "inline scripts do not run under the page policy",
    async run({ browser }) {
      await browser.execute(function () {
        const script = document.createElement("script");
        script.textContent = "window.__inlineRan = true;";
        document.head.append(script);
      });
      await sleep(200);
      assert.equal(await browser.execute(() => window.__inlineRan === true), false);
    },
  },
  {
    name: "the page never leaves app://localhost/, never reloads and opens no window of its own",
    async run({ browser }) {
      await browser.execute(function () {
        window.__stillHere = true;
        window.open("https://example.com/");
        location.href = "about:blank";
      });
      await sleep(500);
      assert.equal(await browser.getUrl(), "app://localhost/index.html");
      // Reloading would start the page anew, without its documents.
      await browser.execute(() => location.reload());
      await sleep(500);
      assert.equal(await browser.execute(() => window.__stillHere === true), true);
      assert.equal((await browser.getWindowHandles()).length, 1);
    },
  },
  {
    name: "a close request goes to the listening page, which keeps the window while it asks",
    async run({ browser }) {
      // An unsaved document: the page asks before the window may go.
      await waitFor(() => browser.execute(() => Boolean(document.querySelector(".cm-content"))), "the editor");
      await browser.execute(() => document.querySelector(".cm-content").focus());
      await browser.keys(["a"]);
      await countEvents(browser, "kelu:close-requested");
      assert.deepEqual(await bridge(browser, "shell:window.close"), { ok: null });
      await waitFor(async () => (await eventCount(browser, "kelu:close-requested")) === 1, "the request");
      await waitFor(
        () => browser.execute(() => document.querySelector('[role="dialog"] h2')?.textContent === "Enregistrer les modifications ?"),
        "the save question",
      );
      assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }] });
    },
  },
  {
    name: "a page loaded anew does not inherit the close listener of the one it replaced",
    async run(context) {
      const { browser } = context;
      await countEvents(browser, "kelu:close-requested");
      await browser.execute(function () {
        window.__before = true;
        location.href = "/";
      });
      // A script run while the old document goes may fail: the new one is asked again.
      await waitFor(
        () => browser.execute(() => document.readyState === "complete" && window.__before !== true).catch(() => false),
        "the new document",
      );
      // Nobody listens now: the request closes the window, the last one, and the instance ends.
      // Asked a moment later, so that the driver's call has returned before the window goes.
      await browser.execute(function () {
        const close = JSON.stringify({ cmd: "shell:window.close", args: {} });
        setTimeout(() => window.webkit.messageHandlers.kelu.postMessage(close), 300);
      });
      await waitFor(() => !existsSync(instanceFile(context)), "the instance to end");
    },
  },
  {
    name: "a window whose web process died can always be closed",
    run: (context) =>
      closesUnansweringWindow(
        context,
        async (mainProcesses) => {
          for (const pid of mainProcesses) process.kill(pid, "SIGKILL");
        },
        1000,
      ),
  },
  {
    name: "a window whose page stopped responding can always be closed",
    run: (context) =>
      closesUnansweringWindow(
        context,
        async ([pid]) => {
          process.kill(pid, "SIGSTOP");
          return () => process.kill(pid, "SIGCONT");
        },
        5000,
      ),
  },
  {
    // Choosing an item cannot be simulated here: WebDriver keys go to the page, not the window.
    name: "the page builds, edits and installs a native menu bar",
    async run({ browser }) {
      const made = async (args) => {
        const result = await bridge(browser, "shell:menu.new", args);
        assert.ok("ok" in result, JSON.stringify(result));
        return result.ok;
      };
      await countEvents(browser, "kelu:menu");
      const save = await made({ kind: "item", text: "Enregistrer", accelerator: "CmdOrCtrl+S" });
      const wrap = await made({ kind: "check", text: "Retour à la ligne", checked: false });
      const copy = await made({ kind: "copy", text: "Copier" });
      const file = await made({ kind: "submenu", text: "&Fichier", items: [save, wrap, copy] });
      const bar = await made({ kind: "menubar", items: [file] });
      assert.deepEqual(await bridge(browser, "shell:menu.set_as_window_menu", { rid: bar }), { ok: null });
      assert.deepEqual(await bridge(browser, "shell:menu.items", { rid: file }), { ok: [save, wrap, copy] });
      assert.deepEqual(await bridge(browser, "shell:menu.text", { rid: file }), { ok: "_Fichier" });

      await bridge(browser, "shell:menu.set_checked", { rid: wrap, checked: true });
      assert.deepEqual(await bridge(browser, "shell:menu.is_checked", { rid: wrap }), { ok: true });
      await bridge(browser, "shell:menu.remove", { rid: file, item: copy });
      assert.deepEqual(await bridge(browser, "shell:menu.items", { rid: file }), { ok: [save, wrap] });
      // Setting a mark is not a choice of the user.
      assert.equal(await eventCount(browser, "kelu:menu"), 0);

      // An item holds no items: nothing can be listed in it or removed from it.
      for (const [operation, args] of [["items", {}], ["remove", { item: wrap }], ["remove_at", { position: 0 }]]) {
        assert.deepEqual(await bridge(browser, `shell:menu.${operation}`, { rid: save, ...args }), {
          err: "Cet objet de menu ne contient pas d'éléments.",
        });
      }
      assert.deepEqual(await bridge(browser, "shell:menu.items", { rid: file }), { ok: [save, wrap] });

      assert.deepEqual((await bridge(browser, "shell:menu.new", { kind: "tray" })).err,
        "Type d'objet de menu inconnu : « tray ».");
    },
  },
  {
    // The granted operations the page itself does not call, each once through the bridge.
    name: "every granted operation of the shell answers through the bridge",
    async run({ browser }) {
      const made = async (args) => (await bridge(browser, "shell:menu.new", args)).ok;
      const first = await made({ kind: "item", text: "Premier", enabled: false });
      const second = await made({ kind: "item", text: "Deuxième" });
      const third = await made({ kind: "item", text: "Troisième" });
      const edit = await made({ kind: "submenu", text: "&Édition", items: [third] });
      const bar = await made({ kind: "menubar", items: [edit] });
      const cases = [
        ["app.name", {}, { ok: "kelutext" }],
        ["app.version", {}, { ok: "0.2.0-beta.2" }],
        ["app.identifier", {}, { ok: "ca.tarvine.text" }],
        ["window.is_focused", { label: "w9" }, { err: "La fenêtre « w9 » n'est pas ouverte." }],
        ["window.toggle_maximize", {}, { ok: null }],
        ["window.toggle_maximize", {}, { ok: null }],
        ["menu.prepend", { rid: edit, items: [first] }, { ok: null }],
        ["menu.insert", { rid: edit, items: [second], position: 1 }, { ok: null }],
        ["menu.items", { rid: edit }, { ok: [first, second, third] }],
        ["menu.insert", { rid: edit, items: [bar] }, { err: `L'élément de menu ${bar} n'existe pas.` }],
        ["menu.is_enabled", { rid: first }, { ok: false }],
        ["menu.is_enabled", { rid: second }, { ok: true }],
        ["menu.set_as_app_menu", { rid: bar }, { ok: null }],
        ["menu.set_as_app_menu", { rid: edit }, { err: "Seule une barre de menus peut devenir le menu de la fenêtre." }],
        ["menu.is_checked", { rid: first }, { err: "Cet élément de menu ne porte pas de coche." }],
        // One policy for every operation: a value of another type is refused in words.
        ["menu.new", { kind: "item", enabled: "non" },
          { err: "L'argument « enabled » de l'opération « menu.new » doit être un booléen, pas le texte « non »." }],
        ["menu.new", { kind: "submenu", items: [first, "x"] },
          { err: "L'argument « items » de l'opération « menu.new » doit être une liste d'entiers, pas une liste contenant le texte « x »." }],
        ["menu.insert", { rid: edit, position: "1" },
          { err: "L'argument « position » de l'opération « menu.insert » doit être un entier, pas le texte « 1 »." }],
        ["menu.set_text", { rid: first, text: 3 },
          { err: "L'argument « text » de l'opération « menu.set_text » doit être un texte, pas l'entier 3." }],
        ["dialog.open", { multiple: "oui" },
          { err: "L'argument « multiple » de l'opération « dialog.open » doit être un booléen, pas le texte « oui »." }],
        ["dialog.save", { filters: [{ name: "Texte", extensions: "txt" }] },
          { err: "L'argument « extensions » de l'opération « dialog.save » doit être une liste de textes, pas le texte « txt »." }],
      ];
      for (const [operation, args, expected] of cases) {
        assert.deepEqual(await bridge(browser, `shell:${operation}`, args), expected, `${operation} ${JSON.stringify(args)}`);
      }
      // The window's own focus is the desktop's to tell; the answer is one of the two.
      assert.equal(typeof (await bridge(browser, "shell:window.is_focused")).ok, "boolean");
    },
  },
  {
    name: "a window opens dark when the preferences say so and follows the theme it is given",
    prepare(dataDir) {
      writeFileSync(join(dataDir, "preferences.json"), '{"theme":"dark"}');
    },
    async run({ browser }) {
      // The page applies its preferences to the window once it has loaded them.
      await waitFor(() => browser.execute(() => document.documentElement.classList.contains("dark")), "the dark page");
      assert.deepEqual(await bridge(browser, "shell:window.theme"), { ok: "dark" });
      await countEvents(browser, "kelu:theme");
      assert.deepEqual(await bridge(browser, "shell:window.set_theme", { theme: "light" }), { ok: null });
      assert.deepEqual(await bridge(browser, "shell:window.theme"), { ok: "light" });
      await waitFor(async () => (await eventCount(browser, "kelu:theme")) === 1, "the theme notification");
      assert.match((await bridge(browser, "shell:window.set_theme", { theme: "sombre" })).err, /sombre/);
    },
  },
  {
    name: "without KELUTEXT_AUTOMATION=1 the program refuses to be driven",
    automation: false,
    async run(context) {
      // The same session succeeds in every other test, where only the variable differs.
      await assert.rejects(newSession(context), /Failed to match capabilities/);
    },
  },
];
