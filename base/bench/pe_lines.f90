! Writes N lines of ten 1PE14.6 fields to a file through gfortran's run time:
! the yardstick for the throughput of the C++ line writer, which writes the
! same values (the same products of doubles) in the same layout.
!
!   pe_lines <file> [N]      (N defaults to 1000000)
program pe_lines
  use, intrinsic :: iso_fortran_env, only: int64, real64
  implicit none
  real(real64), parameter :: scale(10) = [1d-5, -1d-3, 1d-1, -1d0, 1d1, -1d3, 1d5, -1d7, &
                                          1d20, -1d-20]
  real(real64) :: x(10)
  character(len=4096) :: path, arg
  integer(int64) :: i, n
  integer :: j, unit

  call get_command_argument(1, path)
  n = 1000000
  if (command_argument_count() >= 2) then
    call get_command_argument(2, arg)
    read (arg, *) n
  end if
  open (newunit=unit, file=trim(path), status='replace', action='write', form='formatted')
  do i = 1, n
    do j = 1, 10
      x(j) = real(i * 10 + j, real64) * 1.2345678d-3 * scale(j)
    end do
    write (unit, '(10(1PE14.6))') x
  end do
  close (unit)
end program pe_lines
