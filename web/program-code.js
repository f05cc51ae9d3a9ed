// The program's WebAssembly, in two parts (scripts/web-split): korvell.wasm holds what a start
// runs up to a still first screen, korvell-rest.wasm the rest (a play, the payoff screen, the
// colour changer, reading a recording to replay). A first visit fetches the rest once the first
// frame is shown, so that the frame's bytes come first. Until the rest is in, each of its
// functions is a placeholder in korvell.wasm's table; one called before it is in fetches it at
// once, synchronously: only a player quicker than the network, or a start that goes where no
// still screen's start went, waits for it so.
import { showFailure } from './notices.js';
import { tell } from './probe.js';
import { siteName } from './site-names.js';

let program = null;  // korvell.wasm's exports and table, once instantiated
let restNeeded = false;  // korvell.wasm has placeholders for a rest
let restIn = false;
let restAsked = null;  // the background fetch of the rest, once begun

// The browser compiles the game while the folder loads, fetching it at once rather than once
// the program's script has run. A server that does not call a .wasm application/wasm gets it
// compiled from its bytes.
async function compiled(url, name) {
  try {
    return await WebAssembly.compileStreaming(fetch(url));
  } catch (e) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot load ${name}`);
    return WebAssembly.compile(await response.arrayBuffer());
  }
}

export function compileProgram() {
  return compiled(siteName('wasm', 'korvell.wasm'), 'korvell.wasm');
}

function restUrl() {
  return siteName('wasm-rest', 'korvell-rest.wasm');
}

// The rest's functions take their places in korvell.wasm's table as it is instantiated.
function takeRest(module) {
  if (restIn) return;
  // eslint-disable-next-line no-new
  new WebAssembly.Instance(module, { primary: program.exports });
  restIn = true;
  tell('restIn');
}

// A function of the rest called before it is in: its bytes now, through a synchronous request
// (the only kind a call can wait for), as text of one byte a character.
function takeRestNow() {
  tell('restNeededEarly');
  try {
    const request = new XMLHttpRequest();
    request.open('GET', restUrl(), false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send();
    if (request.status !== 200) throw new Error(`the server answered ${request.status}`);
    const text = request.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    takeRest(new WebAssembly.Module(bytes));
  } catch (e) {
    const failure = `cannot load the rest of the game (korvell-rest.wasm): ${e && e.message ? e.message : e}`;
    showFailure(failure);
    throw new Error(failure);
  }
}

function placeholder(index) {
  return function (...args) {
    if (!restIn) takeRestNow();
    return program.table.get(index)(...args);
  };
}

// The imports korvell.wasm is instantiated with: the runtime's, and its placeholders.
export function programImports(module, imports) {
  restNeeded = WebAssembly.Module.imports(module).some((i) => i.module === 'placeholder');
  if (!restNeeded) return imports;
  const placeholders = new Proxy({}, {
    get: (target, name) => placeholder(Number(name)),
  });
  return { ...imports, placeholder: placeholders };
}

export function programInstantiated(instance) {
  const table = Object.values(instance.exports).find((e) => e instanceof WebAssembly.Table);
  program = { exports: instance.exports, table };
}

// Fetches the rest in the background and takes it in, at most once; resolves when it is in (or
// there is none). A failure here is left to a later call of the rest, which tries again.
export function fetchRest() {
  if (!restNeeded || restIn) return Promise.resolve();
  if (restAsked === null) {
    restAsked = (async () => {
      takeRest(await compiled(restUrl(), 'korvell-rest.wasm'));
    })();
    restAsked.catch((e) => console.warn(`the rest of the game waits for its first call: ${e && e.message}`));
  }
  return restAsked;
}
