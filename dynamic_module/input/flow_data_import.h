// Imported internal flow of the main riser lines: the data group
// IMPOFLOWDATA and the flow-data file that an outside flow simulation
// writes, read forward in time during the run.
//
// Flow-data file (free-format cards, on the unit of installation entry 37):
// a title card, then time sets in increasing time order, each a header card
// (a word and the time) followed by data cards IFE1 IFE2 density velocity
// for the flow elements IFE1..IFE2 (1..NFLOW, the entries of the main riser
// lines' element list); a header whose word is END ends the data. At least
// two sets are required.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Reads the group's card after the identifier: the main riser line (only 0,
// all lines, is accepted), the contents option REPL (the imported fluid
// replaces the model's contents) or ADDI (comes on top of them) and the
// file name (at most 70 characters; a longer one is refused). IERR -1 on an
// input error (label 900), the rest of the group passed over.
void REASLG(int unit, int& IERR);

// Makes the interpolated density and velocity of the NFLOW flow elements
// valid for time T: opens and starts the file on the first call, then reads
// at most one further set per call when T passes the newest set time. IERR
// -1 (labels 900, 910, 920), -3 for sets out of time order (label 930), or
// an allocation failure's status.
void GETSLG(double T, int NFLOW, int unit, int& IERR);

// Reads one time set from the card reader's input (positioned before its
// header card) into FLAGS, DENS and VEL (NFLOW entries each, zeroed first;
// FLAGS 1 for the elements the set gives): TSET its time, IEOF 1 when the
// END card follows the set. LIST 1 echoes the cards. T is the simulation
// time the set is read for. IERR -1 (label 900) for a faulty card, an
// element given twice or a file without END.
void GETONE(double& TSET, int NFLOW, double T, std::span<std::int32_t> FLAGS,
            std::span<float> DENS, std::span<float> VEL, int& IEOF, int LIST, int unit,
            int& IERR);

// Values of flow element K (1..NFLOW), element number IEL: mass per length
// AMASS (RASEDA word 5 of the element's segment times the density), flow
// velocity VEL, and the contents mass per length CMASS that the imported
// fluid replaces (words 5 times 18; 0 with the option ADDI). All 0 when the
// newest set does not give K or the element has no segment (IASNC). RASEDA
// holds NWSEG words per segment. IERR -1 (label 900) for K outside 1..NFLOW.
void GETFLO(int K, int NFLOW, int IEL, std::span<const std::int32_t> IASNC,
            std::span<const float> RASEDA, int NWSEG, double& AMASS, double& VEL, double& CMASS,
            int unit, int& IERR);

// What the group IMPOFLOWDATA gave.
struct FlowDataInput {
  int main_riser_line = 0;
  int contents_option = 0;  // 0 replace, 1 additional
  std::string file_name;
};
const FlowDataInput& flow_data_input();

// Closes the flow-data file and forgets the group and the sets read (tests,
// and a new run in the same process).
void flow_data_reset();

}  // namespace tendra
