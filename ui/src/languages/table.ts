// The language choices, plain text included. Their order is the order of every list shown to
// the user and the order in which detection tries them. Each colouring is its own chunk,
// fetched on first use.
import type { Extension } from "@codemirror/state";
import { loadLegacyMode } from "./legacy";

export interface Language {
  /** Stored in a document's `lang`; command ids are "lang." + id. */
  readonly id: string;
  readonly name: string;
  /** Extensions, lower case, without the dot. */
  readonly ext?: readonly string[];
  /** Exact file names. */
  readonly names?: readonly string[];
  /** File-name beginnings, compared case-sensitively. */
  readonly prefixes?: readonly string[];
  /** Programs accepted on a "#!" first line. */
  readonly interpreters?: readonly string[];
  /** Yields a new extension that colours the language; absent for plain text. */
  readonly load?: () => Promise<Extension>;
}

const words = (list: string): readonly string[] => list.split(" ");

export const LANGUAGES: readonly Language[] = [
  { id: "plain", name: "Texte brut", ext: words("txt text") },
  {
    id: "markdown",
    name: "Markdown",
    ext: words("md markdown mkd mdown mdwn mkdn"),
    load: () => import("@codemirror/lang-markdown").then((m) => m.markdown()),
  },
  {
    id: "json",
    name: "JSON",
    ext: words("json jsonc json5 geojson webmanifest jsonl ndjson har ipynb"),
    names: words(".babelrc .eslintrc .prettierrc composer.lock .jshintrc"),
    load: () => import("@codemirror/lang-json").then((m) => m.json()),
  },
  {
    id: "xml",
    name: "XML",
    ext: words(
      "xml xsd xsl xslt svg plist xaml csproj vbproj ui glade kml gpx rss atom wsdl xul qrc metainfo appdata fodt fods fodp",
    ),
    load: () => import("@codemirror/lang-xml").then((m) => m.xml()),
  },
  {
    id: "html",
    name: "HTML",
    ext: words("html htm xhtml shtml vue svelte"),
    load: () => import("@codemirror/lang-html").then((m) => m.html()),
  },
  {
    id: "css",
    name: "CSS",
    ext: words("css scss less qss"),
    load: () => import("@codemirror/lang-css").then((m) => m.css()),
  },
  {
    id: "javascript",
    name: "JavaScript",
    ext: words("js mjs cjs jsx"),
    interpreters: words("node nodejs deno bun"),
    load: () => import("@codemirror/lang-javascript").then((m) => m.javascript({ jsx: true })),
  },
  {
    id: "typescript",
    name: "TypeScript",
    ext: words("mts cts tsx"),
    load: () =>
      import("@codemirror/lang-javascript").then((m) => m.javascript({ typescript: true, jsx: true })),
  },
  {
    id: "python",
    name: "Python",
    ext: words("py pyw pyi pyx gyp bzl"),
    names: words("SConstruct SConscript BUILD WORKSPACE Snakefile"),
    interpreters: words("python python2 python3 pypy pypy3"),
    load: () => import("@codemirror/lang-python").then((m) => m.python()),
  },
  {
    id: "rust",
    name: "Rust",
    ext: words("rs"),
    load: () => import("@codemirror/lang-rust").then((m) => m.rust()),
  },
  {
    id: "cpp",
    name: "C / C++",
    ext: words("c h cpp cc cxx c++ hpp hh hxx h++ ino inl ipp tpp m mm cu glsl vert frag"),
    load: () => import("@codemirror/lang-cpp").then((m) => m.cpp()),
  },
  {
    id: "java",
    name: "Java",
    ext: words("java jav"),
    load: () => import("@codemirror/lang-java").then((m) => m.java()),
  },
  {
    id: "php",
    name: "PHP",
    ext: words("php phtml php3 php4 php5 php7 phps inc"),
    interpreters: words("php"),
    load: () => import("@codemirror/lang-php").then((m) => m.php()),
  },
  {
    id: "sql",
    name: "SQL",
    ext: words("sql ddl dml psql mysql sqlite"),
    load: () => import("@codemirror/lang-sql").then((m) => m.sql()),
  },
  {
    id: "yaml",
    name: "YAML",
    ext: words("yaml yml sls"),
    names: words(".clang-format .clang-tidy .yamllint"),
    load: () => import("@codemirror/lang-yaml").then((m) => m.yaml()),
  },
  {
    id: "go",
    name: "Go",
    ext: words("go"),
    load: () => import("@codemirror/lang-go").then((m) => m.go()),
  },
  {
    id: "shell",
    name: "Shell (Bash)",
    ext: words("sh bash zsh ksh csh tcsh fish ebuild eclass bats command env"),
    names: words(
      ".bashrc .bash_profile .bash_login .bash_logout .bash_aliases .bash_functions .profile .zshrc .zprofile .zshenv .zlogin .zlogout .kshrc .xprofile .xsession .xinitrc bashrc profile PKGBUILD APKBUILD .env configure gradlew .envrc",
    ),
    prefixes: words(".env."),
    interpreters: words("sh bash zsh ksh dash ash mksh csh tcsh busybox"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/shell"), "shell"),
  },
  {
    id: "ini",
    name: "INI / Propriétés",
    ext: words(
      "ini cfg conf cnf properties prop desktop directory service socket timer mount automount target path slice network netdev link inf reg lnk url theme kdeglobals colors repo pls",
    ),
    names: words(
      ".editorconfig .gitconfig .gitmodules .npmrc .pypirc .hgrc config kdeglobals kwinrc mimeapps.list gitconfig",
    ),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/properties"), "properties"),
  },
  {
    id: "toml",
    name: "TOML",
    ext: words("toml"),
    names: words("Cargo.lock Pipfile poetry.lock uv.lock"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/toml"), "toml"),
  },
  {
    id: "diff",
    name: "Diff / Patch",
    ext: words("diff patch rej debdiff"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/diff"), "diff"),
  },
  {
    id: "dockerfile",
    name: "Dockerfile",
    ext: words("dockerfile containerfile"),
    names: words("Dockerfile Containerfile"),
    prefixes: words("Dockerfile. Containerfile."),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/dockerfile"), "dockerFile"),
  },
  {
    id: "makefile",
    name: "Makefile",
    ext: words("mk mak make"),
    names: words("Makefile makefile GNUmakefile Kbuild Kconfig"),
    prefixes: words("Makefile."),
    interpreters: words("make"),
    load: () => loadLegacyMode(import("./makefile"), "makefile"),
  },
  {
    id: "cmake",
    name: "CMake",
    ext: words("cmake"),
    names: words("CMakeLists.txt CMakeCache.txt"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/cmake"), "cmake"),
  },
  {
    id: "lua",
    name: "Lua",
    ext: words("lua rockspec"),
    interpreters: words("lua luajit"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/lua"), "lua"),
  },
  {
    id: "perl",
    name: "Perl",
    ext: words("pl pm pod t psgi"),
    interpreters: words("perl perl5"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/perl"), "perl"),
  },
  {
    id: "ruby",
    name: "Ruby",
    ext: words("rb gemspec rake ru erb"),
    names: words("Rakefile Gemfile Vagrantfile Guardfile Podfile Brewfile"),
    interpreters: words("ruby"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/ruby"), "ruby"),
  },
  {
    id: "powershell",
    name: "PowerShell",
    ext: words("ps1 psm1 psd1"),
    interpreters: words("pwsh powershell"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/powershell"), "powerShell"),
  },
  {
    id: "nginx",
    name: "Nginx",
    names: words("nginx.conf"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/nginx"), "nginx"),
  },
  {
    id: "protobuf",
    name: "Protocol Buffers",
    ext: words("proto"),
    load: () => loadLegacyMode(import("@codemirror/legacy-modes/mode/protobuf"), "protobuf"),
  },
  {
    id: "log",
    name: "Journal (log)",
    ext: words("log out err"),
    names: words("syslog messages dmesg auth.log kern.log Xorg.0.log"),
    load: () => loadLegacyMode(import("./logmode"), "logfile"),
  },
];
