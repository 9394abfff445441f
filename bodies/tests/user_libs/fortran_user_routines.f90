! A user routine library written as a user writes one, in Fortran, for the
! tests of the routines that call into user libraries (external forces,
! type-4 couplings, winch controllers, positioning forces and references).
!
! Every routine appends what it received to a log file, one line per
! argument, and returns values made from its inputs, so that a test can
! check both directions of the call:
!   <routine> <argument number> <I|R|D|T> <values>
! Integers in I0, reals in ES16.8 and doubles in ES26.16E3 (both enough to
! give the value back exactly), texts between bars with all 120 characters.
! Arrays whose length the routine cannot know (the work-array views, the
! start table, the parameters, the records) are logged by their first word;
! arrays of a fixed length in full. The log is the file named by the
! environment variable TENDRA_USER_ROUTINE_LOG, else user_routine_calls.txt
! in the current directory. Each call starts with the line
! "<routine> 0 I <number of arguments>".
!
! IERR is set to 0, or to the value of the environment variable
! TENDRA_USER_ROUTINE_IERR when that is set (a test's way to make the
! routine fail).
!
! Results:
!   gfexfo_  FORCE(i) = 100 MODE + 10 K + i + STATE(i), i = 1..6
!   cpexfo_  FLO(i) = 100 (XHI(i) - XLO(i)) + N, FHI(i) = -FLO(i) - GRAV,
!            WORK(1) = WORK(1) + 1 (the element's own reals persist)
!   hcomp_   VALUE = 2 DZ + W13, W12 = 1, IWORK(1) = IWORK(1) + 1,
!            RWORK(1) = RWORK(1) + DZ
!   dpexfo_  TAU(i) = 10 (REF(i) - ETA(i)) + VR(i), i = 1..3
!   dpref_   REF(i) = ETA(i) + i, RP(j) = RP(j) + 0.5, VREF(i) = 0.1 i
!   hlainit_ logs its call only.

module user_routine_log
  implicit none
  private
  public :: log_open, log_close, log_ints, log_reals, log_doubles, log_texts, returned_ierr
  integer, save :: unit = -1
contains
  subroutine log_open(routine, nargs)
    character(len=*), intent(in) :: routine
    integer, intent(in) :: nargs
    character(len=4096) :: path
    integer :: length, status
    call get_environment_variable('TENDRA_USER_ROUTINE_LOG', path, length, status)
    if (status /= 0 .or. length == 0) path = 'user_routine_calls.txt'
    open(newunit=unit, file=trim(path), status='unknown', position='append', action='write')
    write(unit, '(A,1X,I0,1X,A,1X,I0)') routine, 0, 'I', nargs
  end subroutine log_open

  subroutine log_close()
    close(unit)
    unit = -1
  end subroutine log_close

  subroutine log_ints(routine, n, values)
    character(len=*), intent(in) :: routine
    integer, intent(in) :: n
    integer, intent(in) :: values(:)
    integer :: i
    write(unit, '(A,1X,I0,1X,A)', advance='no') routine, n, 'I'
    do i = 1, size(values)
      write(unit, '(1X,I0)', advance='no') values(i)
    end do
    write(unit, '()')
  end subroutine log_ints

  subroutine log_reals(routine, n, values)
    character(len=*), intent(in) :: routine
    integer, intent(in) :: n
    real, intent(in) :: values(:)
    integer :: i
    write(unit, '(A,1X,I0,1X,A)', advance='no') routine, n, 'R'
    do i = 1, size(values)
      write(unit, '(1X,ES16.8)', advance='no') values(i)
    end do
    write(unit, '()')
  end subroutine log_reals

  subroutine log_doubles(routine, n, values)
    character(len=*), intent(in) :: routine
    integer, intent(in) :: n
    double precision, intent(in) :: values(:)
    integer :: i
    write(unit, '(A,1X,I0,1X,A)', advance='no') routine, n, 'D'
    do i = 1, size(values)
      write(unit, '(1X,ES26.16E3)', advance='no') values(i)
    end do
    write(unit, '()')
  end subroutine log_doubles

  subroutine log_texts(routine, n, count, texts)
    character(len=*), intent(in) :: routine
    integer, intent(in) :: n, count
    character(len=120), intent(in) :: texts(*)
    integer :: i
    write(unit, '(A,1X,I0,1X,A)', advance='no') routine, n, 'T'
    do i = 1, count
      write(unit, '(1X,A,A,A)', advance='no') '|', texts(i), '|'
    end do
    write(unit, '()')
  end subroutine log_texts

  ! 0, or the value the test asks for.
  integer function returned_ierr()
    character(len=32) :: text
    integer :: length, status, value
    returned_ierr = 0
    call get_environment_variable('TENDRA_USER_ROUTINE_IERR', text, length, status)
    if (status /= 0 .or. length == 0) return
    read(text, *, iostat=status) value
    if (status == 0) returned_ierr = value
  end function returned_ierr
end module user_routine_log

! The nine arguments that every routine but cpexfo_ starts with.
subroutine log_head(routine, iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar)
  use user_routine_log
  implicit none
  character(len=*), intent(in) :: routine
  integer :: iwa(*), ipdms(*), mode, icur(3), npar, ipar(*)
  real :: rwa(*), rpar(*)
  double precision :: dwa(*)
  call log_ints(routine, 1, iwa(1:1))
  call log_reals(routine, 2, rwa(1:1))
  call log_doubles(routine, 3, dwa(1:1))
  call log_ints(routine, 4, ipdms(1:1))
  call log_ints(routine, 5, [mode])
  call log_ints(routine, 6, icur(1:3))
  call log_ints(routine, 7, [npar])
  call log_ints(routine, 8, ipar(1:1))
  call log_reals(routine, 9, rpar(1:1))
end subroutine log_head

subroutine gfexfo(iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar, irec, rrec, rslice, k, &
                  kind, iaxes, ioff, i8, i9, nid, texts, state, gamma, velloc, force, ierr)
  use user_routine_log
  implicit none
  integer :: iwa(*), ipdms(*), mode, icur(3), npar, ipar(*), irec(*), k, kind, iaxes, ioff, &
             i8, i9, nid, ierr
  real :: rwa(*), rpar(*), rrec(*), rslice(*), state(12), gamma(9), velloc(6), force(6)
  double precision :: dwa(*)
  character(len=120) :: texts(*)
  character(len=*), parameter :: me = 'gfexfo_'
  integer :: i
  call log_open(me, 25)
  call log_head(me, iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar)
  ! The integer parameters up to the end of the identifier list.
  call log_ints(me, 10, irec(1:max(1, ioff + nid)))
  call log_reals(me, 11, rrec(1:9))
  call log_reals(me, 12, rslice(1:1))
  call log_ints(me, 13, [k])
  call log_ints(me, 14, [kind])
  call log_ints(me, 15, [iaxes])
  call log_ints(me, 16, [ioff])
  call log_ints(me, 17, [i8])
  call log_ints(me, 18, [i9])
  call log_ints(me, 19, [nid])
  call log_texts(me, 20, nid, texts)
  call log_reals(me, 21, state)
  call log_reals(me, 22, gamma)
  call log_reals(me, 23, velloc)
  call log_reals(me, 24, force)
  call log_ints(me, 25, [ierr])
  call log_close()
  do i = 1, 6
    force(i) = 100.0 * mode + 10.0 * k + i + state(i)
  end do
  ierr = returned_ierr()
end subroutine gfexfo

subroutine cpexfo(iwa, rwa, dwa, ipdms, mode, icur, ia, ib, n, xlo, vlo, wlo, alo, xhi, vhi, &
                  whi, ahi, krec, rrec, grav, rhow, period, length, npar, ipar, rpar, work, &
                  flo, fhi, ierr)
  use user_routine_log
  implicit none
  integer :: iwa(*), ipdms(*), mode, icur(3), ia, ib, n, krec(*), npar, ipar(*), ierr
  real :: rwa(*), xlo(3), vlo(3), wlo(3), alo(3), xhi(3), vhi(3), whi(3), ahi(3), rrec(*), &
          grav, rhow, period, length, rpar(*), work(11), flo(3), fhi(3)
  double precision :: dwa(*)
  character(len=*), parameter :: me = 'cpexfo_'
  integer :: i
  call log_open(me, 30)
  call log_ints(me, 1, iwa(1:1))
  call log_reals(me, 2, rwa(1:1))
  call log_doubles(me, 3, dwa(1:1))
  call log_ints(me, 4, ipdms(1:1))
  call log_ints(me, 5, [mode])
  call log_ints(me, 6, icur(1:3))
  call log_ints(me, 7, [ia])
  call log_ints(me, 8, [ib])
  call log_ints(me, 9, [n])
  call log_reals(me, 10, xlo)
  call log_reals(me, 11, vlo)
  call log_reals(me, 12, wlo)
  call log_reals(me, 13, alo)
  call log_reals(me, 14, xhi)
  call log_reals(me, 15, vhi)
  call log_reals(me, 16, whi)
  call log_reals(me, 17, ahi)
  call log_ints(me, 18, krec(1:1))
  call log_reals(me, 19, rrec(1:1))
  call log_reals(me, 20, [grav])
  call log_reals(me, 21, [rhow])
  call log_reals(me, 22, [period])
  call log_reals(me, 23, [length])
  call log_ints(me, 24, [npar])
  call log_ints(me, 25, ipar(1:1))
  call log_reals(me, 26, rpar(1:1))
  call log_reals(me, 27, work)
  call log_reals(me, 28, flo)
  call log_reals(me, 29, fhi)
  call log_ints(me, 30, [ierr])
  call log_close()
  do i = 1, 3
    flo(i) = 100.0 * (xhi(i) - xlo(i)) + n
    fhi(i) = -flo(i) - grav
  end do
  work(1) = work(1) + 1.0
  ierr = returned_ierr()
end subroutine cpexfo

subroutine hcomp(iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar, s1, s2, s3, w13, w12, &
                 iwork, rwork, dz, value, ierr)
  use user_routine_log
  implicit none
  integer :: iwa(*), ipdms(*), mode, icur(3), npar, ipar(*), w13, w12, iwork(10), ierr
  real :: rwa(*), rpar(*), s1(*), s2(*), s3(*), rwork(20), dz, value
  double precision :: dwa(*)
  character(len=*), parameter :: me = 'hcomp_'
  call log_open(me, 19)
  call log_head(me, iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar)
  call log_reals(me, 10, s1(1:1))
  call log_reals(me, 11, s2(1:1))
  call log_reals(me, 12, s3(1:1))
  call log_ints(me, 13, [w13])
  call log_ints(me, 14, [w12])
  call log_ints(me, 15, iwork)
  call log_reals(me, 16, rwork)
  call log_reals(me, 17, [dz])
  call log_reals(me, 18, [value])
  call log_ints(me, 19, [ierr])
  call log_close()
  value = 2.0 * dz + w13
  w12 = 1
  iwork(1) = iwork(1) + 1
  rwork(1) = rwork(1) + dz
  ierr = returned_ierr()
end subroutine hcomp

subroutine dpexfo(iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar, s1, s2, s3, eta, ref, rp, &
                  cw, vr, tau, ierr)
  use user_routine_log
  implicit none
  integer :: iwa(*), ipdms(*), mode, icur(3), npar, ipar(*), ierr
  real :: rwa(*), rpar(*), s1(*), s2(*), s3(*), eta(3), ref(3), rp(2), cw(*), vr(3), tau(3)
  double precision :: dwa(*)
  character(len=*), parameter :: me = 'dpexfo_'
  integer :: i
  call log_open(me, 19)
  call log_head(me, iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar)
  call log_reals(me, 10, s1(1:1))
  call log_reals(me, 11, s2(1:1))
  call log_reals(me, 12, s3(1:1))
  call log_reals(me, 13, eta)
  call log_reals(me, 14, ref)
  call log_reals(me, 15, rp)
  call log_reals(me, 16, cw(1:1))
  call log_reals(me, 17, vr)
  call log_reals(me, 18, tau)
  call log_ints(me, 19, [ierr])
  call log_close()
  do i = 1, 3
    tau(i) = 10.0 * (ref(i) - eta(i)) + vr(i)
  end do
  ierr = returned_ierr()
end subroutine dpexfo

subroutine dpref(iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar, s1, s2, s3, eta, rp, ref, &
                 vref, ierr)
  use user_routine_log
  implicit none
  integer :: iwa(*), ipdms(*), mode, icur(3), npar, ipar(*), ierr
  real :: rwa(*), rpar(*), s1(*), s2(*), s3(*), eta(3), rp(2), ref(3), vref(3)
  double precision :: dwa(*)
  character(len=*), parameter :: me = 'dpref_'
  integer :: i
  call log_open(me, 17)
  call log_head(me, iwa, rwa, dwa, ipdms, mode, icur, npar, ipar, rpar)
  call log_reals(me, 10, s1(1:1))
  call log_reals(me, 11, s2(1:1))
  call log_reals(me, 12, s3(1:1))
  call log_reals(me, 13, eta)
  call log_reals(me, 14, rp)
  call log_reals(me, 15, ref)
  call log_reals(me, 16, vref)
  call log_ints(me, 17, [ierr])
  call log_close()
  do i = 1, 3
    ref(i) = eta(i) + i
    vref(i) = 0.1 * i
  end do
  rp(1) = rp(1) + 0.5
  rp(2) = rp(2) + 0.5
  ierr = returned_ierr()
end subroutine dpref

subroutine hlainit()
  use user_routine_log
  implicit none
  call log_open('hlainit_', 0)
  call log_close()
end subroutine hlainit
