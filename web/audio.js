// The game's tones through Web Audio. Browsers let a page make sound only after the player's
// first click or key, which makes the context.
//
// The context runs only while notes sound: a running one keeps the browser's audio thread and
// service busy on a still page. It is suspended a while after the last note has ended (so a
// tune does not stop between its notes), and a note that finds it suspended waits, with those
// after it, until it runs again: each then sounds whole, one after another as before. The
// game's pace is its own clock's; only the sound starts as late as the resume takes. A note
// that has waited longer than kStale is dropped: a resume that slow could only sound it out of
// its time. A resume still under way after kGiveUp never ends (a machine without sound output).
import { tell } from './probe.js';

const kLinger = 1000;  // milliseconds of silence before the context is suspended
const kStale = 1000;   // milliseconds a note may wait for the context
// Milliseconds a resume may take before the context is given up: a browser's first resume may
// take most of a second on a slow machine with sound (which then sounds the notes after it).
const kGiveUp = 5000;
// A note starts this many seconds ahead of now at the earliest: the context's time moves on
// while the page schedules (by several render quanta just after a resume), and a start already
// past would cut the note.
const kLead = 0.05;

let audio = null;  // the context, once the player has clicked or pressed a key
let gain = null;
let end = 0;  // the context's time when the last note scheduled ends
let hasRun = false;
let busy = false;  // a resume or suspend is under way
let idle = null;   // the timer that suspends it
const waiting = [];  // notes for when the context runs: [frequency, seconds, level, since]

function start() {
  if (audio === null) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    gain = audio.createGain();
    gain.connect(audio.destination);
    tell('audioIs', audio, waiting);
    settled();
  }
  if (!hasRun) run();
}
window.addEventListener('pointerdown', start, true);
window.addEventListener('keydown', start, true);

function dropStaleNotes() {
  const now = performance.now();
  while (waiting.length > 0 && now - waiting[0][3] > kStale) waiting.shift();
}

function settled() {
  busy = false;
  if (audio.state === 'running') hasRun = true;
  if (waiting.length > 0) run();
  else if (audio.state === 'running') suspendLater();
}

async function resume(context) {
  busy = true;
  const giveUp = setTimeout(giveUpOn, kGiveUp, context);
  let running = false;
  try {
    await context.resume();
    running = context.state === 'running';  // or the browser keeps it silent
  } catch (e) {
    // as silent
  }
  clearTimeout(giveUp);
  if (audio !== context) return;
  if (!running) waiting.length = 0;
  settled();
}

function run() {
  if (busy) return;  // settled goes on
  if (audio.state !== 'running') {
    resume(audio);
    return;
  }
  dropStaleNotes();
  for (const [frequency, seconds, level] of waiting.splice(0)) sound(frequency, seconds, level);
  suspendLater();
}

// A resume that has not ended within kGiveUp is given up: on a machine without sound output a
// browser's may never end, its sound threads running all the while. The context is closed with
// its notes, and the next click or key makes a new one.
function giveUpOn(context) {
  if (audio !== context) return;
  audio = null;
  gain = null;
  end = 0;
  busy = false;
  hasRun = false;
  waiting.length = 0;
  clearTimeout(idle);
  idle = null;
  tell('audioIs', null, waiting);
  context.close().catch(() => {});
}

function suspendLater() {
  clearTimeout(idle);
  const left = Math.max(0, end - audio.currentTime);
  idle = setTimeout(suspendIfSilent, left * 1000 + kLinger);
}

async function suspendIfSilent() {
  const context = audio;
  idle = null;
  if (busy || waiting.length > 0 || context.state !== 'running') return;
  if (context.currentTime < end) {
    suspendLater();
    return;
  }
  busy = true;
  try {
    await context.suspend();
  } catch (e) {
    // it runs on, and the next note finds it so
  }
  if (audio === context) settled();
}

// A note from the time the one before ends, or from a moment ahead of now.
function sound(frequency, seconds, level) {
  const at = Math.max(audio.currentTime + kLead, end);
  end = at + seconds;
  if (frequency <= 0) return;
  const oscillator = audio.createOscillator();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  gain.gain.value = level;
  oscillator.connect(gain);
  oscillator.start(at);
  oscillator.stop(at + seconds);
}

// A square-wave tone from the time the previous one ends (frequency 0 is a rest). Silent until
// the player's first click or key lets the page make sound, and while the page is hidden.
export function tone(frequency, seconds, level) {
  if (audio !== null && !document.hidden) {
    dropStaleNotes();
    waiting.push([frequency, seconds, level, performance.now()]);
    run();
  }
  tell('tone', frequency, seconds, level);
}
