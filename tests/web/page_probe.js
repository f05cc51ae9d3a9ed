// The probe the page's tests install before the page loads (page_support.py, through the DevTools
// protocol): the page tells it what it does (web/probe.js), and it keeps what the tests read.
// A test may wrap a method to see each call too (tone, after the page has taken the tone).
'use strict';

window.korvellProbe = {
  ended: false,  // the game has ended or failed: the page shows its notice
  // Whether the game waits on a still screen, the input events given to it, and how many it had
  // as that wait began (they tell a test when the game has done all that its input asked).
  waitingStill: false,
  inputs: 0,
  stillInputs: 0,
  polledInputs: 0,  // the input events that the game's last poll has taken
  polls: 0,
  firstFrameMs: null,  // page time of the first frame shown
  hidesTaken: 0,  // the saves for a hide that the game has begun
  touch: null,  // the last touch on the canvas: its start, how long it was held, what it was
  touches: 0,  // the touches that have lifted
  audio: null,  // the sound context, and the notes waiting for it to run
  audioWaiting: [],

  program: null,  // the program's module once it runs: its FS holds the recordings
  restInMs: null,  // page time at which the rest of the program (korvell-rest.wasm) was taken in
  restCalledEarly: 0,  // the calls of the rest that had to fetch it at once

  gameEnded() { this.ended = true; },
  programRunning(module) { this.program = module; },
  waitBegan(still) {
    if (still) this.stillInputs = this.inputs;
    this.waitingStill = still;
  },
  waitEnded() { this.waitingStill = false; },
  inputArrived() { this.inputs++; },
  polled(waiting) {
    this.polledInputs = this.inputs - waiting;
    this.polls++;
  },
  frameShown() {
    if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
  },
  hideTaken() { this.hidesTaken++; },
  restIn() { this.restInMs = performance.now(); },
  restNeededEarly() { this.restCalledEarly++; },
  touchBegan(startMs) { this.touch = { startMs, heldMs: null, right: null, dragged: null }; },
  touchLifted(heldMs, right, dragged) {
    Object.assign(this.touch, { heldMs, right, dragged });
    this.touches++;
  },
  audioIs(context, waiting) {
    this.audio = context;
    this.audioWaiting = waiting;
  },
  tone() {},
};
